// Static evaluation: the fixed tables every score rests on, the per-square
// attack bytes and the exchange table built from them.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/board.h"
#include "variant.h"

// ---------------------------------------------------------------------------
// Piece values, in 1/128 pawn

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

// Coarse values of the exchange table.
inline constexpr uint8_t piece_pawn_units[13] = {0, 1, 3, 3, 5, 10, 100, 1, 3, 3, 5, 10, 100};

// ---------------------------------------------------------------------------
// Square tables

inline constexpr std::array<int32_t, 256> square_flip = [] {
    std::array<int32_t, 256> t{};
    for (int32_t s = 0; s < 256; ++s) t[s] = s ^ 0xF0;
    return t;
}();

// 1 on the squares of a1's colour (dark), 0 on the others and off the board.
inline constexpr std::array<uint8_t, 256> square_colour = [] {
    std::array<uint8_t, 256> t{};
    for (int32_t s = 0; s < 256; ++s)
        if (is_playing_square(s)) t[s] = (file_of(s) + rank_of(s)) % 2 == 0 ? 1 : 0;
    return t;
}();

// Piece-square tables by piece code and square. Rows 1-6 are fixed data,
// rows 7-12 are filled by init_black_pst.
extern std::array<std::array<int8_t, 256>, 13> pst;
extern const std::array<int8_t, 256> king_endgame_pst;

// King distance. Release 0.4.8 indexes it by the difference of the two
// squares; release 0.4.3 keeps every pair of the 256 squares, frame included.
// The difference table covers every difference of two board indices.
inline constexpr int32_t DISTANCE_OFFSET = 256;
inline uint8_t distance_by_delta[2 * DISTANCE_OFFSET];
inline uint8_t distance_by_pair[kRelease043 ? 256 : 1][256];

inline int32_t distance(int32_t a, int32_t b) {
    if constexpr (kRelease043) return distance_by_pair[a & 255][b & 255];
    return distance_by_delta[a - b + DISTANCE_OFFSET];
}

// ---------------------------------------------------------------------------
// Attack bytes: bits 0-2 count the attackers, bits 3-7 tell their kinds.

enum AttackBits : uint8_t {
    ATTACK_COUNT_MASK = 7,
    ATTACK_PAWN = 8,
    ATTACK_MINOR = 16,
    ATTACK_ROOK = 32,
    ATTACK_QUEEN = 64,
    ATTACK_KING = 128,
};

inline uint8_t white_attacks[256];
inline uint8_t black_attacks[256];

// Least valuable attacker, by the kind bits (attack byte >> 3).
inline constexpr std::array<uint8_t, 32> lva_value = [] {
    std::array<uint8_t, 32> t{};
    constexpr uint8_t kind_values[5] = {1, 3, 5, 10, 100};
    for (int32_t i = 0; i < 32; ++i) {
        t[i] = 10;
        for (int32_t k = 0; k < 5; ++k)
            if (i & (1 << k)) {
                t[i] = kind_values[k];
                break;
            }
    }
    return t;
}();

// The attack byte after its least valuable attacker has been taken away.
inline constexpr std::array<uint8_t, 256> lva_remove = [] {
    std::array<uint8_t, 256> t{};
    for (int32_t byte = 0; byte < 256; ++byte) {
        const int32_t count = byte & ATTACK_COUNT_MASK;
        if (count == 0) continue;
        int32_t kinds = byte >> 3;
        const int32_t kind_count = std::popcount(static_cast<uint32_t>(kinds));
        if (count <= kind_count) kinds &= kinds - 1;  // the lowest kind leaves
        t[byte] = static_cast<uint8_t>((kinds << 3) | (count - 1));
    }
    t[255] = 0;
    return t;
}();

// Pawns a man of a code loses on a square with the given attack bytes.
inline uint8_t exchange_table[13][256][256];

// Static score of the position for the side to move, in 1/128 pawn.
int32_t evaluate();

// What every evaluate leaves for the search at the current search_ply: the
// material and piece-square balance, the result, and each king's safety
// (index 0 the white king).
inline int32_t base_score_at_ply[MAX_PLY];
inline int32_t eval_at_ply[MAX_PLY];
inline int32_t king_safety_at_ply[2][MAX_PLY];

// Fills the threat slots of the current record from the last evaluate's
// attack bytes.
void find_threatened_pieces();
// Material and piece-square balance after a move of the side to move, not made.
int32_t estimate_move_gain(const Move* move);
// Material result of the exchange that the man on from starts on to.
int32_t see(int32_t from, int32_t to);

int32_t see_from_attack_masks(int32_t piece, int32_t white_byte, int32_t black_byte);
void init_exchange_table();
void init_black_pst();
void init_distance_table();
