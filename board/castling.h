// The castlings: where the king and the rook of each start and end, the
// right each needs, and the rights that other moves take away. A castling
// ends with the king on the g- or c-file and the rook on the f- or d-file
// of its first rank; the Chess960 build starts it from the squares where
// its last set-up found the men, the standard builds from the corners and
// the e-file.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/board.h"
#include "variant.h"

static_assert(int32_t{KIND_WHITE_OO} == LOST_WHITE_OO && int32_t{KIND_WHITE_OOO} == LOST_WHITE_OOO &&
                  int32_t{KIND_BLACK_OO} == LOST_BLACK_OO && int32_t{KIND_BLACK_OOO} == LOST_BLACK_OOO,
              "the kind of a castling is the bit of its right");

struct Castling {
    int32_t kind;  // KIND_WHITE_OO ... KIND_BLACK_OOO, the bit of its right
    int32_t king;
    int32_t king_from;
    int32_t king_to;
    int32_t rook;
    int32_t rook_from;
    int32_t rook_to;
    uint8_t side_rights;  // both rights of its side, which castling gives up
};

// The rook origin of a Chess960 right granted without a rook to castle
// with: no rook can ever stand there.
inline constexpr int32_t NO_ROOK_ORIGIN = 0;

// The castlings in the order of the bits of their rights: White's short
// and long, then Black's.
inline constexpr std::array<Castling, 4> STANDARD_CASTLINGS = {{
    {KIND_WHITE_OO, WHITE_KING, E1, G1, WHITE_ROOK, H1, F1, LOST_WHITE_OO | LOST_WHITE_OOO},
    {KIND_WHITE_OOO, WHITE_KING, E1, C1, WHITE_ROOK, A1, D1, LOST_WHITE_OO | LOST_WHITE_OOO},
    {KIND_BLACK_OO, BLACK_KING, E8, G8, BLACK_ROOK, H8, F8, LOST_BLACK_OO | LOST_BLACK_OOO},
    {KIND_BLACK_OOO, BLACK_KING, E8, C8, BLACK_ROOK, A8, D8, LOST_BLACK_OO | LOST_BLACK_OOO},
}};

// The Chess960 castlings. The FEN reader writes the origins of the rights
// it grants at every set-up; those of a right it does not grant keep their
// older values. Play never changes them.
inline std::array<Castling, 4> chess960_castlings = STANDARD_CASTLINGS;

constexpr int32_t castling_index(int32_t kind) { return std::countr_zero(static_cast<uint32_t>(kind)); }

constexpr int32_t castling_kind(Colour side, bool short_side) {
    return side == WHITE ? (short_side ? KIND_WHITE_OO : KIND_WHITE_OOO) : (short_side ? KIND_BLACK_OO : KIND_BLACK_OOO);
}

// The castlings of this build.
inline const std::array<Castling, 4>& castlings() {
    if constexpr (kChess960) return chess960_castlings;
    return STANDARD_CASTLINGS;
}

// The castling of kind 1, 2, 4 or 8.
inline const Castling& castling_of(int32_t kind) { return castlings()[castling_index(kind)]; }

// The rights lost by a man leaving, or a capture landing on, the square a
// standard castling starts from.
inline constexpr std::array<uint8_t, 256> rights_lost_at = [] {
    std::array<uint8_t, 256> t{};
    for (const Castling& c : STANDARD_CASTLINGS) {
        t[c.king_from] |= static_cast<uint8_t>(c.kind);
        t[c.rook_from] |= static_cast<uint8_t>(c.kind);
    }
    return t;
}();
// The same for the Chess960 castlings.
uint8_t chess960_rights_lost(Square from, Square to);

// The rights left after any move but a castling. The standard rule is a
// table lookup in place, which leaves rights all lost as they are; the
// Chess960 one is a call, spared once nothing is left to lose.
inline uint8_t castling_lost_after(uint8_t lost, Square from, Square to) {
    if constexpr (kChess960) return lost == LOST_ALL ? lost : lost | chess960_rights_lost(from, to);
    return lost | rights_lost_at[from] | rights_lost_at[to];
}
