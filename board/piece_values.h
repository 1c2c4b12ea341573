// Piece values, in 1/128 pawn: the position records keep each side's
// material up to date as moves are made, and the evaluation and the
// capture filters read the same values.
#pragma once

#include <cstdint>

#include "variant.h"

inline constexpr int32_t PAWN_VALUE = 128;
inline constexpr int32_t KNIGHT_VALUE = kRelease043 ? 384 : 416;
inline constexpr int32_t BISHOP_VALUE = kRelease043 ? 384 : 416;
inline constexpr int32_t ROOK_VALUE = kRelease043 ? 640 : 645;
inline constexpr int32_t QUEEN_VALUE = kRelease043 ? 1152 : 1248;
inline constexpr int32_t KING_VALUE = 10000;

inline constexpr int32_t piece_value[13] = {
    0,          PAWN_VALUE,   KNIGHT_VALUE, BISHOP_VALUE, ROOK_VALUE,  QUEEN_VALUE, KING_VALUE,
    PAWN_VALUE, KNIGHT_VALUE, BISHOP_VALUE, ROOK_VALUE,   QUEEN_VALUE, KING_VALUE,
};
