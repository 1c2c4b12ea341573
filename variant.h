// Compile-time description of the program being built. Every target compiles
// the same sources with VELTRUN_VARIANT set by CMake; everything else reads the
// constants below, so a difference between the programs sits at the one place
// where it acts.
#pragma once

#include <cstdint>

enum class Variant : int32_t { Full = 0, Chess960 = 1, Release043 = 2 };

#ifndef VELTRUN_VARIANT
#error "VELTRUN_VARIANT must be set by the build (0 full, 1 Chess960, 2 release 0.4.3)"
#endif

inline constexpr Variant kVariant = static_cast<Variant>(VELTRUN_VARIANT);
inline constexpr bool kChess960 = kVariant == Variant::Chess960;
inline constexpr bool kRelease043 = kVariant == Variant::Release043;

// The Chess960 build plays without opening book and tablebases.
inline constexpr bool kHasBook = !kChess960;
inline constexpr bool kHasTablebases = !kChess960;

// Half-moves a game may hold after its last set-up.
inline constexpr int32_t MAX_GAME_PLIES = kRelease043 ? 512 : 1024;
