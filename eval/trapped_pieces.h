// Trapped pieces: bishops caught in a corner by an enemy pawn, and rooks
// shut in beside their own king once castling can no longer free them.
#pragma once

#include <cstdint>

#include "eval/pawn_hash.h"

// White's less black's, both terms summed, for the evaluation.
int32_t trapped_and_shut_in_balance(const PawnHashEntry& e);
// One side's, for the tests that check each side apart.
int32_t trapped_bishops(int32_t side);
int32_t shut_in_rooks(int32_t side, const PawnHashEntry& e);
