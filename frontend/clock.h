// Clocks: the time the engine reads, and the game clocks that moves charge.
#pragma once

#include <cstdint>

// Milliseconds of a monotonic clock; 64-bit so that no difference can wrap.
int64_t steady_clock_ms();
// The clock that the engine reads: steady_clock_ms unless a test has set
// its own (frontend/seams.h).
int64_t get_time_ms();

// Carries both clocks into the record of the move just made and charges the
// side that made it.
void charge_clock(int64_t elapsed_ms);
// The same for the root record of a running search and the given side.
void charge_clock_for_side(int32_t side, int64_t elapsed_ms);
// charge_clock with the time since the last charge while the clocks run
// (the engine takes part and the game is past its first move), else with 0.
void charge_move_time();
