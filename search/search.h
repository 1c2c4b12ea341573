// Search: iterative deepening over a zero-window alpha-beta search, its
// statistics and the state it keeps between searches.
#pragma once

#include <cstdint>

#include "board/board.h"

inline uint64_t nodes;
inline uint64_t nodes_since_poll;
inline int32_t sel_depth;
inline int32_t iteration_depth;
inline int32_t root_score;
inline int32_t abort_search;
inline int32_t book_miss_count;
inline uint8_t tt_generation;
inline uint32_t history[64][64];

// The principal variation of the last search: the move to play, then the
// expected reply.
inline constexpr int32_t PV_SIZE = 128;
inline Move pv[PV_SIZE];
inline int32_t pv_length;

// Finds the move to play in the current position and leaves it in pv.
void think();

// Stops the search through abort_search once its time is used up.
void check_time();

// Prepares the per-search state before every search and after every set-up.
void reset_search();

// The xboard analysis status line ("stat01: ...").
void print_stat01();
