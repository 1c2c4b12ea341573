// King safety: the shelter of own men around the king, the enemy's attack
// on the squares around it, and the pawn storms of opposite castling.
#pragma once

#include <cstdint>

#include "eval/pawn_hash.h"

// The king-safety weight of a playing style.
int32_t king_safety_weight(int32_t style);

// Both sides in one call, for the evaluation: white's less black's, but the
// king attacks each king's (by the sides' non-pawn material).
int32_t king_shelter_balance(int32_t centre_type);
void king_attacks(const int32_t non_pawn_material[2], int32_t safety[2]);
int32_t pawn_storm_balance(const PawnHashEntry& e);

// One side's terms: the storm serves the balance above, the shelter and
// the attack of one king only the tests that check each side on its own.
int32_t pawn_storm(int32_t side, const PawnHashEntry& e);
int32_t king_shelter(int32_t side, int32_t centre_type);
int32_t king_attack(int32_t side, int32_t enemy_non_pawn_material);
