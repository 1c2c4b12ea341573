// The game clocks that moves charge; the time the engine reads is
// platform/wall_clock.h's.
#pragma once

#include <cstdint>

// Carries both clocks into the record of the move just made and charges the
// side that made it.
void charge_clock(int64_t elapsed_ms);
// The same for the root record of a running search and the given side.
void charge_clock_for_side(int32_t side, int64_t elapsed_ms);
// charge_clock with the time since the last charge while the clocks run
// (the engine takes part and the game is past its first move), else with 0.
void charge_move_time();
