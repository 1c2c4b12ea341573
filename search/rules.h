// Extension, reduction and draw rules of the search that are not per move
// of a node: the history reduction, whether futility may prune, the
// null-move reduction, draws and the pawn pushes that the rules single out.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/packed_move.h"

int32_t history_reduction(const Move* move);
int32_t futility_allowed();
int32_t is_endgame();
int32_t null_move_reduction();
int32_t is_repetition();
// Repetition, fifty moves, bare kings, or at most a minor piece each.
int32_t is_drawn_position();
// Whether the reply that refuted a null move repeats the threat found two
// plies up, given the side's own move in between.
int32_t null_threat_repeats(PackedMove threat, PackedMove earlier_threat, const Move* our_last_move);
inline int32_t is_pawn_push_to_7th(const Move* move) {
    return (move->piece == WHITE_PAWN && rank_of(move->to) == 6) ||
           (move->piece == BLACK_PAWN && rank_of(move->to) == 1);
}
inline int32_t is_pawn_push_to_6th(const Move* move) {
    return (move->piece == WHITE_PAWN && rank_of(move->to) == 5) ||
           (move->piece == BLACK_PAWN && rank_of(move->to) == 2);
}
