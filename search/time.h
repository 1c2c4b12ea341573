// Time control: the time budget of a search from the clock of the side to
// move, and the time check between nodes.
#pragma once

#include <cstdint>

#include "search/think.h"

// Limits of a search that no clock stops; thrice it still fits. The limits
// start there: until a clock sets them, nothing is timed.
inline constexpr int64_t NO_TIME_LIMIT_MS = int64_t{1} << 40;
// Clock readings and limits in milliseconds of get_time_ms.
inline int64_t search_start_ms;
inline int64_t target_time_ms = NO_TIME_LIMIT_MS;  // planned time for this move
inline int64_t hard_limit_ms = NO_TIME_LIMIT_MS;   // the search is stopped past this
inline int64_t last_info_ms;                       // the last periodic UCI nodes line
// What the clock keeps in hand after the hard limit: the poll interval,
// the moves' way to the interface and its own latency.
inline constexpr int64_t CLOCK_RESERVE_MS = 100;
// The last iteration this search may run: 60, or the depth of a
// fixed-depth request.
inline int32_t iteration_limit = MAX_ITERATIONS;

// target_time_ms, hard_limit_ms and iteration_limit from the clock of the
// side to move.
void set_time_budget();
// The same from the clock at the root of the running search, as the clock
// commands have left it since the search began: a ponder hit plays on the
// clock the opponent's move came with, not the one the ponder began with.
void set_time_budget_at_root();
// Stops the search through abort_search once its time is used up.
void check_time();
