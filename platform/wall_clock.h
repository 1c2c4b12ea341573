// The clock that every timed part of the engine reads: the search's limits,
// the game clocks, the benchmark and the seeds drawn at start-up. Nothing
// here uses the rest of the engine.
#pragma once

#include <cstdint>

// Milliseconds of a monotonic clock; 64-bit so that no difference can wrap.
int64_t steady_clock_ms();
// The clock that the engine reads: clock_seam's, which is steady_clock_ms
// unless a test has set its own.
int64_t get_time_ms();

// A test puts its own clock here, so that timed jobs run in no time and
// their figures are known in advance. Read once per reading of the clock,
// never per node, so the indirect call costs nothing that shows.
extern int64_t (*clock_seam)();
