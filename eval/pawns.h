// Pawn structure and passed pawns, scored from the pawn hash entry and the
// attack bytes of the position.
#pragma once

#include <cstdint>

#include "eval/attack_bytes.h"
#include "eval/pawn_hash.h"

struct PassedPawnScore {
    int32_t value;    // before the reduction by a quarter
    int32_t endgame;  // king proximity and outside king, straight into the endgame score
};

// Both sides in one call, for the evaluation: the structure white's less
// black's, the passed pawns each side's.
int32_t pawn_structure_balance(const PawnHashEntry& e, const PieceCounts counts[2]);
void passed_pawn_scores(const PawnHashEntry& e, const PieceCounts counts[2], PassedPawnScore scores[2]);

// One side's sums, for the tests that check each side apart: the
// structure, pawn chains included, and the passed pawns.
int32_t pawn_structure_score(int32_t side, const PawnHashEntry& e, const PieceCounts& enemy);
PassedPawnScore passed_pawn_score(int32_t side, const PawnHashEntry& e, const PieceCounts counts[2]);
