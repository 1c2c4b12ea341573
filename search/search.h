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

// Prepares the per-search state before every search and after every set-up.
void reset_search();
