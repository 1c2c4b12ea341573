#include <algorithm>
#include <cstdlib>

#include "eval/eval.h"

namespace {

using Table8x8 = std::array<int8_t, 64>;  // rank 8 first, a-file first

constexpr Table8x8 WHITE_PAWN_TABLE = {
    0, 0, 0,  0,  0,  0,  0, 0,  //
    5, 5, 6,  7,  7,  6,  5, 5,  //
    5, 9, 12, 18, 18, 12, 9, 5,  //
    1, 5, 8,  18, 18, 8,  5, 1,  //
    1, 2, 6,  15, 15, 6,  2, 1,  //
    1, 2, 5,  9,  9,  5,  2, 1,  //
    2, 3, 5,  7,  7,  5,  3, 2,  //
    0, 0, 0,  0,  0,  0,  0, 0,
};

constexpr Table8x8 WHITE_KNIGHT_TABLE = {
    -18, -11, -8, -8, -8, -8, -11, -18,  //
    -11, 0,   3,  5,  5,  3,  0,   -11,  //
    -9,  4,   8,  9,  9,  8,  4,   -9,   //
    -9,  4,   6,  11, 11, 6,  4,   -9,   //
    -9,  2,   5,  8,  8,  5,  2,   -9,   //
    -9,  1,   5,  6,  6,  5,  1,   -9,   //
    -11, -5,  1,  3,  3,  1,  -5,  -11,  //
    -18, -11, -8, -8, -8, -8, -11, -18,
};

constexpr Table8x8 WHITE_BISHOP_TABLE = {
    15, 11, 11, 11, 11, 11, 11, 15,  //
    12, 15, 13, 13, 13, 13, 15, 12,  //
    13, 15, 16, 16, 16, 16, 15, 13,  //
    13, 14, 16, 18, 18, 16, 14, 13,  //
    12, 13, 14, 15, 15, 14, 13, 12,  //
    11, 12, 13, 13, 13, 13, 12, 11,  //
    9,  14, 9,  10, 10, 9,  14, 9,   //
    11, 9,  6,  4,  4,  6,  9,  11,
};

constexpr Table8x8 WHITE_ROOK_TABLE = {
    11, 12, 13, 14, 14, 13, 12, 11,  //
    12, 13, 14, 15, 15, 14, 13, 12,  //
    6,  8,  10, 11, 11, 10, 8,  6,   //
    0,  1,  2,  4,  4,  2,  1,  0,   //
    0,  1,  2,  4,  4,  2,  1,  0,   //
    0,  1,  2,  4,  4,  2,  1,  0,   //
    0,  1,  2,  4,  4,  2,  1,  0,   //
    0,  1,  2,  4,  4,  2,  1,  0,
};

constexpr Table8x8 WHITE_QUEEN_TABLE = {
    6,  6,  7,  7,  7,  7,  6,  6,   //
    9,  10, 11, 12, 12, 11, 10, 9,   //
    10, 12, 13, 14, 14, 13, 12, 10,  //
    8,  9,  10, 11, 11, 10, 9,  8,   //
    6,  8,  10, 11, 11, 10, 8,  6,   //
    5,  7,  9,  10, 10, 9,  7,  5,   //
    3,  5,  7,  8,  8,  7,  5,  3,   //
    0,  1,  2,  4,  4,  2,  1,  0,
};

constexpr Table8x8 WHITE_KING_TABLE = {
    -20, -20, -20, -20, -20, -20, -20, -20,  //
    -20, -20, -20, -20, -20, -20, -20, -20,  //
    -20, -20, -20, -20, -20, -20, -20, -20,  //
    -18, -20, -20, -20, -20, -20, -20, -18,  //
    -12, -14, -16, -18, -18, -16, -14, -12,  //
    -6,  -7,  -9,  -12, -12, -9,  -7,  -6,   //
    4,   4,   -2,  -4,  -4,  -2,  4,   4,    //
    6,   10,  5,   0,   0,   5,   10,  6,
};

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

constexpr std::array<int8_t, 256> spread(const Table8x8& t) {
    std::array<int8_t, 256> row{};
    for (int32_t i = 0; i < 64; ++i) row[square_of(i % 8, 7 - i / 8)] = t[i];
    return row;
}

constexpr std::array<std::array<int8_t, 256>, 13> white_rows() {
    std::array<std::array<int8_t, 256>, 13> rows{};
    rows[WHITE_PAWN] = spread(WHITE_PAWN_TABLE);
    rows[WHITE_KNIGHT] = spread(WHITE_KNIGHT_TABLE);
    rows[WHITE_BISHOP] = spread(WHITE_BISHOP_TABLE);
    rows[WHITE_ROOK] = spread(WHITE_ROOK_TABLE);
    rows[WHITE_QUEEN] = spread(WHITE_QUEEN_TABLE);
    rows[WHITE_KING] = spread(WHITE_KING_TABLE);
    return rows;
}

// Whether a square is on the playing area; release 0.4.3 keeps its
// distances by pair and never asks.
[[maybe_unused]] bool playing_by_mask(int32_t s) { return ((s - 64) & 0x88) == 0; }

}  // namespace

std::array<std::array<int8_t, 256>, 13> pst = white_rows();
const std::array<int8_t, 256> king_endgame_pst = spread(KING_ENDGAME_TABLE);

int32_t see_from_attack_masks(int32_t piece, int32_t white_byte, int32_t black_byte) {
    if (piece == EMPTY) return 0;
    int32_t attackers = piece <= WHITE_KING ? black_byte : white_byte;
    int32_t defenders = piece <= WHITE_KING ? white_byte : black_byte;
    if ((attackers & ATTACK_COUNT_MASK) == 0) return 0;
    if ((defenders & ATTACK_COUNT_MASK) == 0) return piece_pawn_units[piece];

    // At most seven attackers a side, so the sequence has at most 15 steps.
    int32_t gain[16];
    gain[0] = piece_pawn_units[piece];
    int32_t on_square = lva_value[attackers >> 3];
    attackers = lva_remove[attackers];
    int32_t* to_capture = &defenders;
    int32_t* waiting = &attackers;
    int32_t d = 1;
    while ((*to_capture & ATTACK_COUNT_MASK) != 0 && d < 16) {
        const int32_t next_piece = lva_value[*to_capture >> 3];
        *to_capture = lva_remove[*to_capture];
        gain[d] = on_square - gain[d - 1];
        ++d;
        on_square = next_piece;
        std::swap(to_capture, waiting);
    }
    for (int32_t i = d - 1; i > 0; --i)
        if (gain[i] > -gain[i - 1]) gain[i - 1] = -gain[i];
    return gain[0] >= 0 ? gain[0] : 0;
}

void init_exchange_table() {
    for (int32_t piece = 0; piece < 13; ++piece)
        for (int32_t w = 0; w < 256; ++w)
            for (int32_t b = 0; b < 256; ++b)
                exchange_table[piece][w][b] = static_cast<uint8_t>(see_from_attack_masks(piece, w, b));
}

void init_black_pst() {
    for (int32_t code = BLACK_PAWN; code <= BLACK_KING; ++code)
        for (int32_t s = 0; s < 256; ++s) pst[code][s] = pst[code - BLACK_OFFSET][square_flip[s]];
}

void init_distance_table() {
    for (int32_t i = 0; i < 256; ++i)
        for (int32_t j = 0; j < 256; ++j) {
            const int32_t d = std::max(std::abs((i & 15) - (j & 15)), std::abs((i >> 4) - (j >> 4)));
            if constexpr (kRelease043) {
                distance_by_pair[i][j] = static_cast<uint8_t>(d);
            } else if (playing_by_mask(i) && playing_by_mask(j)) {
                distance_by_delta[i - j + DISTANCE_OFFSET] = static_cast<uint8_t>(d);
            }
        }
}
