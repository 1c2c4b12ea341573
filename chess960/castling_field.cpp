#include "board/board.h"
#include "chess960/chess960.h"

namespace {

// The nearest rook of the king's colour beside the king, towards the h-file
// (step 1) or the a-file (step -1). The walk stays on the king's rank, and
// a king off its first rank has no rook to castle with.
int32_t nearest_rook(int32_t king, int32_t step) {
    const int32_t side = colour_of(board[king]);
    if (rank_of(king) != (side == WHITE ? 0 : 7)) return NO_ROOK_ORIGIN;
    const int32_t rook = side == WHITE ? WHITE_ROOK : BLACK_ROOK;
    for (int32_t s = king + step; board[s] != OFF_BOARD; s += step)
        if (board[s] == rook) return s;
    return NO_ROOK_ORIGIN;
}

}  // namespace

// The letters K, Q, k and q grant the rights as in the standard reader; each
// granted right then takes its king's square and the nearest rook on its
// side as the squares its castling starts from.
void read_castling_field(const char* text) {
    read_castling_letters(text);
    const int32_t lost = position_stack[0].castling_lost;
    const int32_t white_king = king_square(WHITE);
    const int32_t black_king = king_square(BLACK);
    if ((lost & LOST_WHITE_OO) == 0) {
        king_origin_white = white_king;
        rook_origin_white_short = nearest_rook(white_king, 1);
    }
    if ((lost & LOST_WHITE_OOO) == 0) {
        king_origin_white = white_king;
        rook_origin_white_long = nearest_rook(white_king, -1);
    }
    if ((lost & LOST_BLACK_OO) == 0) {
        king_origin_black = black_king;
        rook_origin_black_short = nearest_rook(black_king, 1);
    }
    if ((lost & LOST_BLACK_OOO) == 0) {
        king_origin_black = black_king;
        rook_origin_black_long = nearest_rook(black_king, -1);
    }
    // A right without a rook to castle with is no right.
    PositionRecord& r = position_stack[0];
    if ((lost & LOST_WHITE_OO) == 0 && rook_origin_white_short == NO_ROOK_ORIGIN) r.castling_lost |= LOST_WHITE_OO;
    if ((lost & LOST_WHITE_OOO) == 0 && rook_origin_white_long == NO_ROOK_ORIGIN) r.castling_lost |= LOST_WHITE_OOO;
    if ((lost & LOST_BLACK_OO) == 0 && rook_origin_black_short == NO_ROOK_ORIGIN) r.castling_lost |= LOST_BLACK_OO;
    if ((lost & LOST_BLACK_OOO) == 0 && rook_origin_black_long == NO_ROOK_ORIGIN) r.castling_lost |= LOST_BLACK_OOO;
}
