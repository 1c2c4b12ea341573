// Piece-square tables, which the position records sum up as moves are made
// and the evaluation reads, and the rank mirror of squares they rest on.
#pragma once

#include <array>
#include <cstdint>

#include "board/board.h"

inline constexpr std::array<int32_t, 256> square_flip = [] {
    std::array<int32_t, 256> t{};
    for (int32_t s = 0; s < 256; ++s) t[s] = s ^ 0xF0;
    return t;
}();

// A table of the 64 playing squares as it is read, rank 8 first and the
// a-file first, and the same spread over the board's 256 squares.
using Table8x8 = std::array<int8_t, 64>;
constexpr std::array<int8_t, 256> spread_to_board(const Table8x8& t) {
    std::array<int8_t, 256> row{};
    for (int32_t i = 0; i < 64; ++i) row[square_of(i % 8, 7 - i / 8)] = t[i];
    return row;
}

// Piece-square tables by piece code and square; a black man's row is the
// white one's mirrored across the middle of the board.
extern const std::array<std::array<int8_t, 256>, 13> pst;
