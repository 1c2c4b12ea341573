#include "board/board.h"

namespace {

struct RightMen {
    uint8_t lost_bit;
    int32_t king_square;
    int32_t king;
    int32_t rook_square;
    int32_t rook;
};

constexpr RightMen kRightMen[] = {
    {LOST_WHITE_OO, E1, WHITE_KING, H1, WHITE_ROOK},
    {LOST_WHITE_OOO, E1, WHITE_KING, A1, WHITE_ROOK},
    {LOST_BLACK_OO, E8, BLACK_KING, H8, BLACK_ROOK},
    {LOST_BLACK_OOO, E8, BLACK_KING, A8, BLACK_ROOK},
};

}  // namespace

// Release 0.4.3 reads no castling letters and holds every right; in both
// releases a right whose king or rook is not on its square is dropped, or
// the generator would castle with a man that is not there.
void read_castling_field(const char* text) {
    if constexpr (!kRelease043) read_castling_letters(text);
    PositionRecord& r = position_stack[0];
    for (const RightMen& m : kRightMen)
        if (board[m.king_square] != m.king || board[m.rook_square] != m.rook) r.castling_lost |= m.lost_bit;
}
