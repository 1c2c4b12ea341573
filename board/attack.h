// Attacks on squares, the direction and line tables, and the check maps
// that tell which moves give check.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "board/board.h"

inline constexpr int32_t knight_dirs[8] = {14, -14, 18, -18, 31, -31, 33, -33};
inline constexpr int32_t king_dirs[8] = {1, -1, 16, -16, 15, -15, 17, -17};
inline constexpr std::span<const int32_t> rook_dirs{king_dirs, 4};
inline constexpr std::span<const int32_t> bishop_dirs{king_dirs + 4, 4};
inline constexpr std::span<const int32_t> queen_dirs{king_dirs, 8};

// Line tables indexed by a difference of two squares. They cover every
// difference of two board indices, not only of playing squares, so no
// lookup can leave them.
inline constexpr int32_t LINE_TABLE_OFFSET = 256;
inline int8_t line_table_storage[4][2 * LINE_TABLE_OFFSET];
inline int8_t* const knight_delta = line_table_storage[0] + LINE_TABLE_OFFSET;
inline int8_t* const bishop_step = line_table_storage[1] + LINE_TABLE_OFFSET;
inline int8_t* const rook_step = line_table_storage[2] + LINE_TABLE_OFFSET;
inline int8_t* const queen_step = line_table_storage[3] + LINE_TABLE_OFFSET;

// Bit c of reach_of_delta[d + LINE_TABLE_OFFSET] tells whether a man of code
// c attacks the square d above its own on an empty board; the difference of
// two playing squares is enough, as their ranks and files differ by less
// than eight.
inline constexpr std::array<uint16_t, 2 * LINE_TABLE_OFFSET> reach_of_delta = [] {
    std::array<uint16_t, 2 * LINE_TABLE_OFFSET> t{};
    for (int32_t ranks = -7; ranks <= 7; ++ranks)
        for (int32_t files = -7; files <= 7; ++files) {
            const int32_t r = ranks < 0 ? -ranks : ranks;
            const int32_t f = files < 0 ? -files : files;
            if (r == 0 && f == 0) continue;
            uint32_t codes = 0;
            const auto add = [&codes](int32_t white_code) {
                codes |= 1u << white_code | 1u << (white_code + BLACK_OFFSET);
            };
            if (r == f) add(WHITE_BISHOP);
            if (r == 0 || f == 0) add(WHITE_ROOK);
            if (r == f || r == 0 || f == 0) add(WHITE_QUEEN);
            if (r + f == 3 && r != 0 && f != 0) add(WHITE_KNIGHT);
            if (r <= 1 && f <= 1) add(WHITE_KING);
            if (r == 1 && f == 1) codes |= 1u << (ranks > 0 ? WHITE_PAWN : BLACK_PAWN);
            t[16 * ranks + files + LINE_TABLE_OFFSET] = static_cast<uint16_t>(codes);
        }
    return t;
}();

enum CheckSquareBit : uint8_t {
    CHECK_BY_PAWN = 1,
    CHECK_BY_KNIGHT = 2,
    CHECK_BY_BISHOP = 4,
    CHECK_BY_ROOK = 8,
    CHECK_BY_QUEEN = 16,
};

inline uint8_t check_squares[256];
inline uint8_t discovery_dir[256];

void init_direction_tables();
void compute_check_squares();
int32_t square_attacked_by(Square square, Colour side);
int32_t in_check(Colour side);
int32_t move_gives_check(const Move* move);
