// Where the castlings of the Chess960 build start. The FEN reader fixes the
// king's square and the square of each right's rook at every set-up; play
// never changes them. A castling still ends with the king on the g- or
// c-file and the rook on the f- or d-file of its first rank.
#pragma once

#include <cstdint>

#include "board/board.h"

// Board squares; an origin of a right that the last set-up did not grant
// keeps an older value, and a granted right that has no rook to castle with
// has rook origin 0, on which no rook can ever stand.
inline int32_t king_origin_white;
inline int32_t king_origin_black;
inline int32_t rook_origin_white_short;
inline int32_t rook_origin_white_long;
inline int32_t rook_origin_black_short;
inline int32_t rook_origin_black_long;

inline constexpr int32_t NO_ROOK_ORIGIN = 0;

struct CastlingOrigins {
    int32_t king_from;
    int32_t king_to;
    int32_t rook_from;
    int32_t rook_to;
};

constexpr bool castles_white(int32_t kind) { return kind == KIND_WHITE_OO || kind == KIND_WHITE_OOO; }

// The squares of the castling of kind 1, 2, 4 or 8 (the bit of its right).
inline CastlingOrigins castling_origins(int32_t kind) {
    switch (kind) {
        case KIND_WHITE_OO: return {king_origin_white, G1, rook_origin_white_short, F1};
        case KIND_WHITE_OOO: return {king_origin_white, C1, rook_origin_white_long, D1};
        case KIND_BLACK_OO: return {king_origin_black, G8, rook_origin_black_short, F8};
        default: return {king_origin_black, C8, rook_origin_black_long, D8};
    }
}
