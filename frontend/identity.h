// The name and version that both protocols announce.
#pragma once

#include "variant.h"

inline constexpr const char* ENGINE_NAME = kChess960 ? "Veltrun FRC" : "Veltrun";
inline constexpr const char* ENGINE_VERSION = kRelease043 ? "0.4.3" : "0.4.8";
