#include "board/board.h"
#include "board/fen.h"
#include "board/square_tables.h"
#include "release043/release043.h"

namespace {

constexpr uint8_t swap_colour(uint8_t code) {
    if (code >= WHITE_PAWN && code <= WHITE_KING) return static_cast<uint8_t>(code + BLACK_OFFSET);
    if (code >= BLACK_PAWN && code <= BLACK_KING) return static_cast<uint8_t>(code - BLACK_OFFSET);
    return code;
}

}  // namespace

// White's rights become Black's and Black's White's; a right whose men left
// their squares during the game is dropped with them.
void mirror_position() {
    const uint8_t lost = current_record().castling_lost;
    uint8_t mirrored[256];
    for (int32_t s = 0; s < 256; ++s) mirrored[s] = swap_colour(board[square_flip[s]]);
    for (int32_t s = 0; s < 256; ++s) board[s] = mirrored[s];
    side_to_move = 1 - side_to_move;
    game_ply = 0;
    setup_position_state();
    const uint8_t swapped = static_cast<uint8_t>((lost & (LOST_WHITE_OO | LOST_WHITE_OOO)) << 2 |
                                                 (lost & (LOST_BLACK_OO | LOST_BLACK_OOO)) >> 2);
    position_stack[0].castling_lost = static_cast<uint8_t>(swapped | unusable_castling_rights());
}
