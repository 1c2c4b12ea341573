#include "board/board.h"
#include "board/make_steps.h"
#include "chess960/chess960.h"

namespace make_steps {

CastlingSquares castling_squares(int32_t kind) {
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
