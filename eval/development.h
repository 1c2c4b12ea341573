// Development: the penalty for men left on their back rank and bishops
// standing in front of their own centre pawns.
#pragma once

#include <cstdint>

#include "eval/pawn_hash.h"

// White's less black's, for the evaluation.
int32_t development_balance(const PawnHashEntry& e);
// One side's, for the tests that check each side apart.
int32_t development(int32_t side, const PawnHashEntry& e);
