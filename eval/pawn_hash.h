// The pawn hash table: what the analysis of a pawn structure finds, kept
// under the structure's key, each side's share indexed by the side.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "variant.h"

// Lists of squares end at the first 0 when they are not full.
struct PawnHashEntry {
    uint32_t key;
    uint8_t isolated[2][4];
    uint8_t doubled[2][4];
    uint8_t backward[2][4];
    uint8_t passed[2][8];
    uint8_t pawn_files[2];
    // Sixteen bits, since a set-up may hold more pawns than a game can.
    int16_t storm_kingside[2];
    int16_t storm_queenside[2];
    int8_t min_file[2];
    int8_t max_file[2];
    int16_t chain[2];
    uint8_t centre_type;
    uint8_t light_pawns[2];
    uint8_t dark_pawns[2];
    uint8_t light_centre_pawns[2];
    uint8_t dark_centre_pawns[2];
};
static_assert(sizeof(PawnHashEntry) == 72, "no padding but the tail's");

inline constexpr int32_t PAWN_HASH_SIZE = kRelease043 ? 32768 : 16384;
inline PawnHashEntry pawn_hash[PAWN_HASH_SIZE];

PawnHashEntry* pawn_hash_probe(uint32_t key);
// Starts loading the entry a position's evaluation will probe; an entry may
// straddle two cache lines. Always inlined, or the compiler drops the call.
[[gnu::always_inline]] inline void pawn_hash_prefetch(uint32_t key) {
    const char* const entry = reinterpret_cast<const char*>(&pawn_hash[key & (PAWN_HASH_SIZE - 1)]);
    __builtin_prefetch(entry);
    __builtin_prefetch(entry + sizeof(PawnHashEntry) - 1);
}
PawnHashEntry* pawn_hash_store(uint32_t key, const PawnHashEntry& values);
// Analyses the pawns on the board and stores the result under the current
// record's pawn key.
PawnHashEntry* evaluate_pawns();
