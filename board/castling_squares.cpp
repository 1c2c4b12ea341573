#include "board/board.h"
#include "board/chess960.h"
#include "board/make_steps.h"

namespace {

[[maybe_unused]] make_steps::CastlingSquares chess960_castling_squares(int32_t kind) {
    const CastlingOrigins c = castling_origins(kind);
    const bool white = castles_white(kind);
    return {white ? WHITE_KING : BLACK_KING,
            c.king_from,
            c.king_to,
            white ? WHITE_ROOK : BLACK_ROOK,
            c.rook_from,
            c.rook_to,
            static_cast<uint8_t>(white ? LOST_WHITE_OO | LOST_WHITE_OOO : LOST_BLACK_OO | LOST_BLACK_OOO)};
}

}  // namespace

namespace make_steps {

CastlingSquares castling_squares(int32_t kind) {
    if constexpr (kChess960) return chess960_castling_squares(kind);
    switch (kind) {
        case KIND_WHITE_OO: return {WHITE_KING, E1, G1, WHITE_ROOK, H1, F1, LOST_WHITE_OO | LOST_WHITE_OOO};
        case KIND_WHITE_OOO: return {WHITE_KING, E1, C1, WHITE_ROOK, A1, D1, LOST_WHITE_OO | LOST_WHITE_OOO};
        case KIND_BLACK_OO: return {BLACK_KING, E8, G8, BLACK_ROOK, H8, F8, LOST_BLACK_OO | LOST_BLACK_OOO};
        default: return {BLACK_KING, E8, C8, BLACK_ROOK, A8, D8, LOST_BLACK_OO | LOST_BLACK_OOO};
    }
}

// A right goes when its king or its rook leaves its origin, and when a man
// lands on its rook's origin: the rook standing there is then taken, and
// another rook that reached the square later may not castle in its place.
uint8_t chess960_rights_lost(int32_t from, int32_t to) {
    uint8_t lost = 0;
    if (from == king_origin_white) lost |= LOST_WHITE_OO | LOST_WHITE_OOO;
    if (from == king_origin_black) lost |= LOST_BLACK_OO | LOST_BLACK_OOO;
    if (from == rook_origin_white_short || to == rook_origin_white_short) lost |= LOST_WHITE_OO;
    if (from == rook_origin_white_long || to == rook_origin_white_long) lost |= LOST_WHITE_OOO;
    if (from == rook_origin_black_short || to == rook_origin_black_short) lost |= LOST_BLACK_OO;
    if (from == rook_origin_black_long || to == rook_origin_black_long) lost |= LOST_BLACK_OOO;
    return lost;
}

}  // namespace make_steps
