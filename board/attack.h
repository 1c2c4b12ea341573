// Attacks on squares, the direction and line tables, and the check maps
// that tell which moves give check.
#pragma once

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
int32_t square_attacked_by(int32_t square, int32_t side);
int32_t in_check(int32_t side);
int32_t move_gives_check(const Move* move);
