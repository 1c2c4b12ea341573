/*
 * Builds the piece-square table of every piece code at compile time. Each white table is written
 * as a board is read, rank 8 first, and spread onto the 256-square board. Every black row is
 * copied from the white row of the same kind through the rank mirror, so only the six white tables
 * are written out.
 */
#include "board/square_tables.h"

namespace {

// The top row is rank 8; the first and last rows are zero because pawns never stand on the back
// ranks.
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

// The king scores best kept back on its home rank, 10 on b1 and g1, and every square of ranks 6 to
// 8 costs 20.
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

// Rows of codes with no table, such as the empty code 0, stay zero from the value initialisation.
constexpr std::array<std::array<int8_t, 256>, 13> both_colours() {
    std::array<std::array<int8_t, 256>, 13> rows{};
    rows[WHITE_PAWN] = spread_to_board(WHITE_PAWN_TABLE);
    rows[WHITE_KNIGHT] = spread_to_board(WHITE_KNIGHT_TABLE);
    rows[WHITE_BISHOP] = spread_to_board(WHITE_BISHOP_TABLE);
    rows[WHITE_ROOK] = spread_to_board(WHITE_ROOK_TABLE);
    rows[WHITE_QUEEN] = spread_to_board(WHITE_QUEEN_TABLE);
    rows[WHITE_KING] = spread_to_board(WHITE_KING_TABLE);
    for (int32_t code = BLACK_PAWN; code <= BLACK_KING; ++code)
        for (int32_t s = 0; s < 256; ++s) rows[code][s] = rows[code - BLACK_OFFSET][square_flip[s]];
    return rows;
}

}  // namespace

// Computed while compiling, so no startup code has to fill the table.
constexpr std::array<std::array<int8_t, 256>, 13> pst = both_colours();
