// The attack bytes the last evaluation left and the exchange table read
// with them: besides the evaluation, the capture generator of the
// quiescence search reads them to keep only the captures that win material.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/precondition.h"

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
inline uint8_t* attacks_of(Colour side) { return side == WHITE ? white_attacks : black_attacks; }

// The key of the position whose attack bytes these are, which only the
// builds that check preconditions keep: the capture generator must read the
// bytes of its own position, which its evaluation has left.
inline uint64_t attack_bytes_key;
inline void note_attack_bytes_built() {
    if constexpr (kCheckPreconditions) attack_bytes_key = current_record().hash_key;
}
inline bool attack_bytes_current() { return attack_bytes_key == current_record().hash_key; }

// Coarse values of the exchange table.
inline constexpr uint8_t piece_pawn_units[13] = {0, 1, 3, 3, 5, 10, 100, 1, 3, 3, 5, 10, 100};

// Pawns a man of a code loses on a square with the given attack bytes.
inline uint8_t exchange_table[13][256][256];
