#include "board/board.h"
#include "board/make.h"
#include "board/make_steps.h"

void make_move(const Move& move_in) {
    const Move m = move_in;
    const PositionRecord& old_record = position_stack[game_ply];
    PositionRecord& r = make_steps::start_record(m);
    if (is_castling(m)) {
        make_steps::make_castling(make_steps::castling_squares(m.kind), r);
    } else if (m.kind == KIND_EN_PASSANT) {
        make_steps::make_en_passant(m, r);
    } else {
        make_steps::make_ordinary(m, r);
        r.castling_lost |= make_steps::castling_rights_lost(m.from, m.to);
    }
    make_steps::finish_record(m, r, old_record);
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
