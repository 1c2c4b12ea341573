#include "board/board.h"
#include "board/make_steps.h"

namespace {

using make_steps::CastlingSquares;

constexpr CastlingSquares castling_squares(int32_t kind) {
    switch (kind) {
        case KIND_WHITE_OO: return {WHITE_KING, E1, G1, WHITE_ROOK, H1, F1, LOST_WHITE_OO | LOST_WHITE_OOO};
        case KIND_WHITE_OOO: return {WHITE_KING, E1, C1, WHITE_ROOK, A1, D1, LOST_WHITE_OO | LOST_WHITE_OOO};
        case KIND_BLACK_OO: return {BLACK_KING, E8, G8, BLACK_ROOK, H8, F8, LOST_BLACK_OO | LOST_BLACK_OOO};
        default: return {BLACK_KING, E8, C8, BLACK_ROOK, A8, D8, LOST_BLACK_OO | LOST_BLACK_OOO};
    }
}

// Castling rights lost by a man leaving one of the six origin squares.
constexpr uint8_t rights_lost_from(int32_t from) {
    switch (from) {
        case E1: return LOST_WHITE_OO | LOST_WHITE_OOO;
        case H1: return LOST_WHITE_OO;
        case A1: return LOST_WHITE_OOO;
        case E8: return LOST_BLACK_OO | LOST_BLACK_OOO;
        case H8: return LOST_BLACK_OO;
        case A8: return LOST_BLACK_OOO;
        default: return 0;
    }
}

}  // namespace

void make_move(const Move& move_in) {
    const Move m = move_in;
    const PositionRecord& old_record = position_stack[game_ply];
    PositionRecord& r = make_steps::start_record(m);
    if (is_castling(m)) {
        make_steps::make_castling(castling_squares(m.kind), r);
    } else if (m.kind == KIND_EN_PASSANT) {
        make_steps::make_en_passant(m, r, old_record);
    } else {
        make_steps::make_ordinary(m, r);
        r.castling_lost |= rights_lost_from(m.from) | rights_lost_from(m.to);
    }
    make_steps::finish_record(m, r, old_record);
}

void unmake_move(const Move& move_in) {
    const Move m = move_in;
    make_steps::start_unmake();
    if (is_castling(m))
        make_steps::unmake_castling(castling_squares(m.kind));
    else if (m.kind == KIND_EN_PASSANT)
        make_steps::unmake_en_passant(m);
    else
        make_steps::unmake_ordinary(m);
}
