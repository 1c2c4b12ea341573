// The root driver: iterative deepening over MTD(f) searches, the root window
// and the move to play that a search leaves.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/score.h"

inline constexpr int32_t MAX_ITERATIONS = 60;

inline int32_t iteration_depth;
inline int32_t root_score;
// The score of every finished iteration by its number; entry 0 stays 0.
inline int32_t iteration_score[MAX_ITERATIONS + 1];
// Bounds of the root score established so far in the running iteration.
inline int32_t mtd_lower = -NO_SCORE;
inline int32_t mtd_upper = NO_SCORE;
// The futility windows by margin 1-3, around the last iteration's score.
inline int32_t fut_low[4] = {0, -NO_SCORE, -NO_SCORE, -NO_SCORE};
inline int32_t fut_high[4] = {0, NO_SCORE, NO_SCORE, NO_SCORE};
// Whether the running iteration has already advanced tt_generation.
inline int32_t generation_bumped;

// The number of the root's legal moves and of those the root node has
// searched so far, and the move it is searching.
inline int32_t root_move_count;
inline int32_t root_moves_searched;
inline Move root_current_move;

// The principal variation of the last search: the move to play, then the
// expected reply.
inline constexpr int32_t PV_SIZE = 128;
inline Move pv[PV_SIZE];
inline int32_t pv_length;

// Finds the move to play in the current position and leaves it in pv[0]
// (the expected reply, when known, in pv[1]); pv_length is 0 only when the
// side to move has no legal move.
void think();
// Makes pv[0] a legal move of the current position: a search stopped before
// it could report anything leaves pv empty, or holding a variation of
// another position; then the table's move for this root, the best one
// searched here, stands in, or else the first legal move. pv[0] becomes the
// generator's own record of the move, check flag included.
void settle_move_to_play();
// MTD(f) over zero-window searches: the root score at the given depth.
int32_t mtdf_search(int32_t guess, int32_t depth);
