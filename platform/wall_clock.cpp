/*
 * Reads a monotonic millisecond clock through a replaceable function pointer, so tests can supply
 * their own time.
 */
#include "platform/wall_clock.h"

#include <chrono>
#include <cstdint>

int64_t steady_clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t (*clock_seam)() = steady_clock_ms;

int64_t get_time_ms() { return clock_seam(); }
