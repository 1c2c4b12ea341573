#include "board/board.h"
#include "board/make_steps.h"

namespace make_steps {

CastlingSquares castling_squares(int32_t kind) {
    switch (kind) {
        case KIND_WHITE_OO: return {WHITE_KING, E1, G1, WHITE_ROOK, H1, F1, LOST_WHITE_OO | LOST_WHITE_OOO};
        case KIND_WHITE_OOO: return {WHITE_KING, E1, C1, WHITE_ROOK, A1, D1, LOST_WHITE_OO | LOST_WHITE_OOO};
        case KIND_BLACK_OO: return {BLACK_KING, E8, G8, BLACK_ROOK, H8, F8, LOST_BLACK_OO | LOST_BLACK_OOO};
        default: return {BLACK_KING, E8, C8, BLACK_ROOK, A8, D8, LOST_BLACK_OO | LOST_BLACK_OOO};
    }
}

}  // namespace make_steps
