#include "board/board.h"
#include "eval/eval.h"
#include "release043/release043.h"

namespace {

constexpr uint8_t swap_colour(uint8_t code) {
    if (code >= WHITE_PAWN && code <= WHITE_KING) return static_cast<uint8_t>(code + BLACK_OFFSET);
    if (code >= BLACK_PAWN && code <= BLACK_KING) return static_cast<uint8_t>(code - BLACK_OFFSET);
    return code;
}

}  // namespace

void mirror_position() {
    uint8_t mirrored[256];
    for (int32_t s = 0; s < 256; ++s) mirrored[s] = swap_colour(board[square_flip[s]]);
    for (int32_t s = 0; s < 256; ++s) board[s] = mirrored[s];
    side_to_move = 1 - side_to_move;
    game_ply = 0;
    setup_position_state();
}
