/*
 * Builds the endgame king table on the 256-entry board and fills the exchange table with a static
 * exchange result for every piece code and pair of attack bytes. see_from_attack_masks plays out
 * the captures on one square, with the sides taking turns and each using its least valuable
 * attacker through lva_value and lva_remove, then backs the gains up from the last capture to the
 * first. init_exchange_table fills every entry that exchange_loss reads from the large table.
 */
#include <utility>

#include "board/board.h"
#include "board/square_tables.h"
#include "eval/tables.h"

namespace {

// The h2 entry is 1 while h7 is 4; the table is used unmirrored for both kings.
constexpr Table8x8 KING_ENDGAME_TABLE = {
    0,  4,  8,  10, 10, 8,  4,  0,   //
    4,  10, 16, 24, 24, 16, 10, 4,   //
    8,  14, 28, 40, 40, 28, 14, 8,   //
    14, 24, 40, 56, 56, 40, 24, 14,  //
    14, 24, 40, 56, 56, 40, 24, 14,  //
    8,  14, 28, 40, 40, 28, 14, 8,   //
    4,  10, 16, 24, 24, 16, 10, 1,   //
    0,  4,  8,  10, 10, 8,  4,  0,
};

}  // namespace

const std::array<int8_t, 256> king_endgame_pst = spread_to_board(KING_ENDGAME_TABLE);

int32_t see_from_attack_masks(int32_t piece, int32_t white_byte, int32_t black_byte) {
    if (piece == EMPTY) return 0;
    // Codes up to WHITE_KING are white men, so black's byte holds their attackers.
    int32_t attackers = piece <= WHITE_KING ? black_byte : white_byte;
    int32_t defenders = piece <= WHITE_KING ? white_byte : black_byte;
    if ((attackers & ATTACK_COUNT_MASK) == 0) return 0;
    if ((defenders & ATTACK_COUNT_MASK) == 0) return piece_pawn_units[piece];

    // At most seven attackers a side, so the sequence has at most 15 steps.
    int32_t gain[16];
    gain[0] = piece_pawn_units[piece];
    // on_square is the value of the man now standing on the square, the next to be taken.
    int32_t on_square = lva_value[attackers >> 3];
    attackers = lva_remove[attackers];
    int32_t* to_capture = &defenders;
    int32_t* waiting = &attackers;
    int32_t d = 1;
    while ((*to_capture & ATTACK_COUNT_MASK) != 0 && d < 16) {
        const int32_t next_piece = lva_value[*to_capture >> 3];
        *to_capture = lva_remove[*to_capture];
        // Example: a target worth 1, an attacker worth 3 and one defender give gain[0] = 1 and
        // gain[1] = 3 - 1 = 2.
        gain[d] = on_square - gain[d - 1];
        ++d;
        on_square = next_piece;
        // Swapping the pointers hands the next capture to the other side.
        std::swap(to_capture, waiting);
    }
    // Either side may stop capturing. In the example, gain[1] = 2 > -1, so gain[0] becomes -2.
    for (int32_t i = d - 1; i > 0; --i)
        if (gain[i] > -gain[i - 1]) gain[i - 1] = -gain[i];
    // The first capture is optional, so a losing sequence scores 0, as the example's does.
    return gain[0] >= 0 ? gain[0] : 0;
}

void init_exchange_table() {
    // Piece codes 0 to 12 with all 256 by 256 byte pairs; EMPTY entries stay 0.
    for (int32_t piece = 0; piece < 13; ++piece)
        for (int32_t w = 0; w < 256; ++w)
            for (int32_t b = 0; b < 256; ++b)
                exchange_table[piece][w][b] = static_cast<uint8_t>(see_from_attack_masks(piece, w, b));
}
