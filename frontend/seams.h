// The front ends' calls that the tests put their own code in place of: the
// searches that the front ends and the batch jobs start, and the handler of
// a line that the poll of a running search has read. Each holds the
// engine's own function unless a test has set it. The handler is the
// protocol's: the xboard front end's until "uci" puts the UCI front end's
// in its place, so the reader needs neither. The search's own seam, its
// input poll, is search/control.h's, the clock's platform/wall_clock.h's.
// None of them is called per node, so the indirect calls cost nothing that
// shows.
#pragma once

extern void (*think_seam)();
extern void (*line_in_search_seam)(const char* line);
