// Thinking lines, in the dialect of the protocol flags: xboard, UCI or the
// console.
#pragma once

#include <cstdint>

// Bounds of a result line: the search failed low, failed high, or finished
// an iteration.
enum ResultBound : int32_t { BOUND_UPPER = 1, BOUND_LOWER = 2, BOUND_EXACT = 3 };

// Rebuilds pv from the transposition table and prints a result line.
void report_pv(int32_t score, int64_t elapsed_ms, int32_t bound);
// The result line of an iteration (bound 3) or of a fail-low or fail-high.
void print_search_line(int32_t depth, int32_t score, int64_t elapsed_ms, uint64_t node_count, int32_t bound);
// The book moves of the position: the count as probe_book returns it.
void print_book_line(const uint32_t* moves, int32_t count);
// The xboard analysis status line ("stat01: ...").
void print_stat01();
// UCI: the root move being searched, the periodic node count and the line
// from the root to the node being searched.
void print_currmove();
void print_nodes_nps();
void print_currline();
