/*
 * Formats a clock value in milliseconds as text, dropping the hundredths once a minute is reached.
 */
#include <cstdio>

#include "board/time_text.h"

// Clock text: s.cc under a minute, m:ss under an hour, h:mm:ss beyond.
char* format_time(int64_t ms, char* buffer) {
    const long long hours = ms / 3600000;
    ms %= 3600000;
    const long long minutes = ms / 60000;
    ms %= 60000;
    const long long seconds = ms / 1000;
    // Hundredths are truncated: 59999 ms gives 59.99, and 61234 ms gives 1:01.
    const long long hundredths = ms % 1000 / 10;
    if (hours > 0)
        std::snprintf(buffer, TIME_TEXT_SIZE, "%lld:%02lld:%02lld", hours, minutes, seconds);
    else if (minutes > 0)
        std::snprintf(buffer, TIME_TEXT_SIZE, "%lld:%02lld", minutes, seconds);
    else
        std::snprintf(buffer, TIME_TEXT_SIZE, "%lld.%02lld", seconds, hundredths);
    return buffer;
}
