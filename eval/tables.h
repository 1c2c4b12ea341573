// The evaluation's fixed tables besides the piece-square tables: the
// endgame king table, square colours, and the exchange table's reading.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/board.h"
#include "board/exchange_table.h"

// 1 on the squares of a1's colour (dark), 0 on the others and off the board.
inline constexpr std::array<uint8_t, 256> square_colour = [] {
    std::array<uint8_t, 256> t{};
    for (int32_t s = 0; s < 256; ++s)
        if (is_playing_square(s)) t[s] = (file_of(s) + rank_of(s)) % 2 == 0 ? 1 : 0;
    return t;
}();

extern const std::array<int8_t, 256> king_endgame_pst;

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

// The exchange table's entry. The large table is read only for a man both
// attacked and defended; the other entries are known without it.
inline int32_t exchange_loss(int32_t piece, int32_t white_byte, int32_t black_byte) {
    const bool white_man = piece <= WHITE_KING;
    if (((white_man ? black_byte : white_byte) & ATTACK_COUNT_MASK) == 0) return 0;
    if (((white_man ? white_byte : black_byte) & ATTACK_COUNT_MASK) == 0) return piece_pawn_units[piece];
    return exchange_table[piece][white_byte][black_byte];
}

int32_t see_from_attack_masks(int32_t piece, int32_t white_byte, int32_t black_byte);
void init_exchange_table();
