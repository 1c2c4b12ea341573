// Clock times as text.
#pragma once

#include <cstdint>

// Room for the longest clock text.
inline constexpr int32_t TIME_TEXT_SIZE = 32;

char* format_time(int64_t ms, char* buffer);
