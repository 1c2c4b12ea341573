// The calls that the tests put their own code in place of: the searches
// that the front ends and the batch jobs start, the clock behind every
// reading of get_time_ms, and the input poll of a running search. Each
// holds the engine's own function unless a test has set it. The handler of
// a line that the poll has read is the protocol's: the xboard front end's
// until "uci" puts the UCI front end's in its place, so the reader needs
// neither. None of them is called per node (the poll runs every 5000
// nodes), so the indirect calls cost nothing that shows.
#pragma once

#include <cstdint>

#include "frontend/clock.h"
#include "frontend/input.h"
#include "frontend/xboard.h"
#include "search/search.h"

inline void (*think_seam)() = think;
inline int64_t (*clock_seam)() = steady_clock_ms;
inline void (*poll_seam)() = poll_input;
inline void (*line_in_search_seam)(const char* line) = xboard_handle_line_in_search;
