// Arithmetic and side helpers the evaluation terms share: each term is
// written once for a side and read from white's tables for both.
#pragma once

#include <cstdint>
#include <type_traits>

#include "board/board.h"

// value / 2^shift rounded toward minus infinity, spelled out so that the
// rounding does not rest on how a shift of a negative number behaves.
constexpr int32_t floor_div_pow2(int32_t value, int32_t shift) {
    const int32_t divisor = 1 << shift;
    const int32_t quotient = value / divisor;
    return value < 0 && quotient * divisor != value ? quotient - 1 : quotient;
}

// One rank toward the side's promotion rank.
constexpr int32_t forward(int32_t side) { return side == WHITE ? 16 : -16; }
// Rank 0-7 counted from the side's own back rank.
constexpr int32_t relative_rank(int32_t side, int32_t square) {
    return side == WHITE ? rank_of(square) : 7 - rank_of(square);
}
// Calls term with the side as a compile-time constant (an integral_constant
// that converts to the side), so that the colour tests of each of the two
// copies fold away.
inline constexpr std::integral_constant<int32_t, WHITE> WHITE_SIDE{};
inline constexpr std::integral_constant<int32_t, BLACK> BLACK_SIDE{};
template <typename Term>
decltype(auto) with_side(int32_t side, Term&& term) {
    if (side == WHITE) return term(WHITE_SIDE);
    return term(BLACK_SIDE);
}
// The side's code of a white piece code.
constexpr int32_t own_piece(int32_t side, int32_t white_code) {
    return side == WHITE ? white_code : white_code + BLACK_OFFSET;
}
constexpr bool is_piece_of(int32_t code, int32_t side) {
    return side == WHITE ? code >= WHITE_PAWN && code <= WHITE_KING : code >= BLACK_PAWN && code <= BLACK_KING;
}
// The square as the side sees it, so white's tables serve both sides.
constexpr int32_t side_square(int32_t side, int32_t square) { return side == WHITE ? square : square ^ 0xF0; }
