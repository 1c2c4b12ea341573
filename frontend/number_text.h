// Numbers in command lines.
#pragma once

#include <cstdint>

// Magnitudes beyond this read as this: far outside every 32-bit field, so a
// caller can tell a value that does not fit from one that does.
inline constexpr int64_t DECIMAL_LIMIT = int64_t{1} << 40;

// Reads a decimal integer as "%d" does (leading white space, an optional
// sign) and moves p past it; 0 when there are no digits, and then p stays.
int32_t read_decimal(const char*& p, int64_t& value);
// Reads a number of seconds, whole or decimal ("10", "0.1", ".5", "5."), as
// milliseconds, dropping digits below a millisecond, and moves p past it;
// no white space or sign. 0 when there are no digits, and then p stays.
int32_t read_seconds_ms(const char*& p, int64_t& ms);
int32_t clamp_to_int32(int64_t value, int32_t low, int32_t high);
