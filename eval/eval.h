// Static evaluation as the search sees it: the score of the position, the
// per-ply records it leaves, the weights of its terms, and the threat,
// move-gain and exchange estimates the search orders and prunes by.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "variant.h"

inline int32_t base_score_at_ply[MAX_PLY];
inline int32_t eval_at_ply[MAX_PLY];
inline int32_t king_safety_at_ply[2][MAX_PLY];  // [0] white king, [1] black king

enum EvalWeight : int32_t {
    WEIGHT_MOBILITY = 0,
    WEIGHT_KING_SAFETY = 1,
    WEIGHT_PAWN_STRUCTURE = 2,
    WEIGHT_CENTRE = 3,
    WEIGHT_DEVELOPMENT = 4,
};
// The king-safety weight follows playing_style; every evaluation that
// scores the king attack sets it. Release 0.4.3 weighs the centre twice.
inline int32_t eval_weights[5] = {2, 2, 1, kRelease043 ? 2 : 1, 1};

// Static score of the position for the side to move, in 1/128 pawn. Leaves
// the attack bytes of the position and the per-ply records of search_ply.
int32_t evaluate();

// Fills the record's threat slots from what the last evaluate left.
void find_threatened_pieces();
int32_t estimate_move_gain(const Move* move);
int32_t see(int32_t from, int32_t to);
