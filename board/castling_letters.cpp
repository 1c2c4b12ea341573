#include "board/board.h"

// Only the first run of non-blank characters after the side letter counts:
// EPD operations further on may contain the same letters. A letter grants
// its right however often it stands there.
void read_castling_letters(const char* text) {
    PositionRecord& r = position_stack[0];
    r.castling_lost = LOST_ALL;
    for (const char c : fen_field(text)) {
        switch (c) {
            case 'K': r.castling_lost &= ~LOST_WHITE_OO; break;
            case 'Q': r.castling_lost &= ~LOST_WHITE_OOO; break;
            case 'k': r.castling_lost &= ~LOST_BLACK_OO; break;
            case 'q': r.castling_lost &= ~LOST_BLACK_OOO; break;
            default: break;
        }
    }
}
