// What the front ends tell a search and how it answers them: the protocol
// flags that its thinking lines and its ending read, the flag that stops
// it, and its one call back into the front end, the input poll. The front
// ends write all of it; the search knows nothing of them but this.
#pragma once

#include <cstdint>

// Protocol flags; all hold 0 or 1.
inline int32_t xboard_mode;
inline int32_t uci_mode;
inline int32_t post_mode;
inline int32_t analyze_mode;
inline int32_t ponder_state;  // 0 none, 1 pondering, 2 ponder hit
inline int32_t use_own_book;
inline int32_t infinite_search;
inline int32_t test_mode;

enum PonderState : int32_t { PONDER_NONE = 0, PONDER_ACTIVE = 1, PONDER_HIT = 2 };

// Pondering, analysis and infinite searches have no move of their own to
// finish: they end only when told. The search and both front ends ask here.
inline bool search_is_endless() { return ponder_state == PONDER_ACTIVE || analyze_mode != 0 || infinite_search != 0; }

// Set by a command or by the time check: the search takes its line back to
// the root and ends.
inline int32_t abort_search;

// 1 while the benchmark of the command line or a test suite runs: their
// searches leave standard input alone, so its end cannot cut them short and
// lines typed meanwhile wait for the command loop.
inline int32_t batch_run;

// Looks for input while a search runs, every POLL_NODES full-width nodes and
// while an endless search waits to be stopped; a line that has arrived may
// stop the search through abort_search. The front end puts its poll here
// when it starts, a test its own.
extern void (*poll_seam)();
