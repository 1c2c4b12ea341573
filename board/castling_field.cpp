#include "board/board.h"

// A right whose king or rook is not on its square is dropped, or the
// generator would castle with a man that is not there.
void read_castling_field(const char* text) {
    read_castling_letters(text);
    position_stack[0].castling_lost |= static_cast<uint8_t>(unusable_castling_rights());
}
