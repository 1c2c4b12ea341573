// Steps and tests that the full-width and the quiescence search share. They
// sit on the hot path, so they are inline for both searches' files.
#pragma once

#include <cstdint>

#include "board/attack.h"
#include "board/board.h"
#include "board/exchange_table.h"
#include "board/keys.h"
#include "board/packed_move.h"
#include "eval/eval.h"
#include "eval/pawn_hash.h"
#include "search/order.h"
#include "search/search.h"
#include "search/tt.h"

// A fall of the side to move's king safety from the ply before by more than
// this counts as a check given, and extends the moves of the node.
inline constexpr int32_t KING_SAFETY_DROP = -64;

// The change of the side to move's king safety from the ply before to ply p;
// the root has no ply before it.
inline int32_t king_safety_change(int32_t p) {
    return p > 0 ? king_safety_at_ply[side_to_move][p] - king_safety_at_ply[side_to_move][p - 1] : 0;
}

// Checks given along the line, by colour, as the ply before left them.
inline void inherit_check_counts(int32_t p) {
    for (int32_t c = 0; c < 2; ++c) check_count[p][c] = p > 0 ? check_count[p - 1][c] : 0;
}

// In check, from the flag of the move that led here: the generators flag
// every check but those of under-promotions.
inline bool checked_on_entry() {
    const int32_t g = game_ply;
    return g > 0 && position_stack[g - 1].move_played.promotion == EMPTY
               ? position_stack[g - 1].move_played.gives_check != 0
               : in_check(side_to_move) != 0;
}

// The attack bytes of the last evaluation: the side to move can take the
// enemy king (the last move was illegal), or its own king is attacked.
inline bool enemy_king_attacked() { return attacks_of(side_to_move)[king_square(1 - side_to_move)] != 0; }
inline bool own_king_attacked() { return attacks_of(1 - side_to_move)[king_square(side_to_move)] != 0; }

// Starts loading the bucket of the position after a move, well before the
// move is made: a bucket seldom is in cache. The key leaves out the rook of
// a castling and the pawn taken en passant, a miss that costs no more than
// a load.
[[gnu::always_inline]] inline void prefetch_child_bucket(const Move& m) {
    tt_prefetch(move_men_keys(zobrist_piece, current_record().hash_key, m.from, m.to, m.piece, m.captured,
                              m.promotion) ^
                zobrist_side);
}

// The same from the table's record of a move: the move that comes first
// when it is in the list, whose bucket then loads while the node evaluates.
[[gnu::always_inline]] inline void prefetch_packed_child_bucket(PackedMove m) {
    tt_prefetch(move_men_keys(zobrist_piece, current_record().hash_key, packed_from(m), packed_to(m), packed_piece(m),
                              packed_captured(m), packed_promotion(m)) ^
                zobrist_side);
}

// What the node after a move probes first: its bucket and its pawn entry.
[[gnu::always_inline]] inline void prefetch_child_entries() {
    const PositionRecord& r = current_record();
    tt_prefetch(r.hash_key);
    pawn_hash_prefetch(r.pawn_key);
}

// The bucket of the move to be picked next, if any.
[[gnu::always_inline]] inline void prefetch_next_child_bucket() {
    if (const Move* next = peek_next_move()) prefetch_child_bucket(*next);
}

// Transposition-table cut-off by a bound of the current generation whose
// draft is deep enough.
inline bool table_cut_off(const TTSlot* slot, int32_t beta, int32_t depth, int32_t& score) {
    if (slot->lower_depth >= depth && slot->lower_gen == tt_generation && lower_score_from_tt(slot) >= beta) {
        score = lower_score_from_tt(slot);
        return true;
    }
    if (slot->upper_depth >= depth && slot->upper_gen == tt_generation && upper_score_from_tt(slot) < beta) {
        score = upper_score_from_tt(slot);
        return true;
    }
    return false;
}

// A node's result goes to the table as an upper bound, or as a lower bound
// with the move that reached it.
inline void store_result(int32_t beta, int32_t depth, int32_t best, const Move& best_move, int32_t flags) {
    if (best < beta)
        tt_store_upper(depth, best, flags);
    else
        tt_store_lower(depth, pack_move(&best_move), best, flags);
}
