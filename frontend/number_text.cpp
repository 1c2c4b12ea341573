/*
 * Reads decimal integers and decimal seconds from command text, capping magnitudes at
 * DECIMAL_LIMIT, and narrows results into 32-bit ranges.
 */
#include "frontend/number_text.h"

#include <algorithm>

int32_t read_decimal(const char*& p, int64_t& value) {
    const char* q = p;
    while (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r' || *q == '\v' || *q == '\f') ++q;
    const bool negative = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    if (*q < '0' || *q > '9') return 0;
    int64_t magnitude = 0;
    // Capping at every step keeps magnitude times ten far from int64 overflow, so any digit run
    // reads as DECIMAL_LIMIT.
    for (; *q >= '0' && *q <= '9'; ++q) magnitude = std::min(magnitude * 10 + (*q - '0'), DECIMAL_LIMIT);
    value = negative ? -magnitude : magnitude;
    p = q;
    return 1;
}

int32_t read_seconds_ms(const char*& p, int64_t& ms) {
    const char* q = p;
    int64_t value = 0;
    bool any_digit = false;
    for (; *q >= '0' && *q <= '9'; ++q) {
        value = std::min(value * 10 + (*q - '0') * 1000, DECIMAL_LIMIT);
        any_digit = true;
    }
    if (*q == '.') {
        ++q;
        // Tenths, hundredths, thousandths: "2.505" gives 2000+500+0+5 = 2505; from the fourth
        // digit unit is 0, so those digits are consumed but add nothing.
        for (int64_t unit = 100; *q >= '0' && *q <= '9'; ++q, unit /= 10) {
            value = std::min(value + (*q - '0') * unit, DECIMAL_LIMIT);
            any_digit = true;
        }
    }
    if (!any_digit) return 0;
    ms = value;
    p = q;
    return 1;
}

int32_t clamp_to_int32(int64_t value, int32_t low, int32_t high) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, low, high));
}
