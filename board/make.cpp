#include "board/board.h"
#include "board/make.h"
#include "board/make_steps.h"

void make_move(const Move& move_in) {
    // A copy the stores below cannot alias.
    const Move m = move_in;
    const PositionRecord& old_record = position_stack[game_ply];
    PositionRecord& r = make_steps::start_record(m);
    if (m.kind == KIND_EN_PASSANT) {
        make_steps::make_en_passant(m, r);
        make_steps::finish_record(m, r);
        // The taken pawn is not on the destination: the keys come from the board.
        r.hash_key = compute_hash_key();
        r.pawn_key = compute_pawn_key();
        return;
    }
    make_steps::update_keys(m, r, old_record);
    if (m.kind != KIND_NORMAL && is_castling(m)) {
        make_steps::make_castling(make_steps::castling_squares(m.kind), r);
    } else {
        make_steps::make_ordinary(m, r);
        if (r.castling_lost != LOST_ALL) r.castling_lost |= make_steps::castling_rights_lost(m.from, m.to);
    }
    make_steps::finish_record(m, r);
}

void unmake_move(const Move& move_in) {
    const Move m = move_in;
    make_steps::start_unmake();
    if (is_castling(m))
        make_steps::unmake_castling(make_steps::castling_squares(m.kind));
    else if (m.kind == KIND_EN_PASSANT)
        make_steps::unmake_en_passant(m);
    else
        make_steps::unmake_ordinary(m);
}
