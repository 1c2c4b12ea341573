// Move ordering: the scores of a node's moves and the order in which the
// search picks them, and what the search learns for it, the history
// counters and the killers.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/tt.h"

// The score of a move once it is picked.
inline constexpr int32_t MOVE_PICKED = INT32_MIN + 1;

// The refutation counters of quiet moves by their 0-63 squares; the
// ordering reads them shifted right by history_shift.
inline uint32_t history[64][64];
inline uint32_t history_shift;

inline Move killer[MAX_PLY];
// Two spare entries: a node empties the entry two plies ahead.
inline Move mate_killer[MAX_PLY + 2];

void order_moves(const TTSlot* slot);
Move* pick_next_move();
// The move the next pick returns, left in the list.
const Move* peek_next_move();
void update_history_killers(const Move* move, int32_t depth);
