// The attack bytes of both sides, rebuilt by every evaluation, and the piece
// counts, mobility and piece terms that come out of the same work.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/pawn_hash.h"
#include "eval/square_sets.h"

// Each side's men that the other side attacks, its king among them: left
// by evaluate beside the attack bytes, for the threat finder.
inline SquareSet attacked_men[2];

// Bits of PieceCounts::bishop_colours.
enum BishopColours : int32_t { LIGHT_BISHOP = 1, DARK_BISHOP = 2, BOTH_BISHOPS = 3 };

// What the walk over one side's men finds besides the attack bytes.
struct PieceCounts {
    int32_t queens;
    int32_t rooks;
    int32_t bishops;
    int32_t knights;
    int32_t bishop_colours;
    int32_t mobility;
    int32_t bad_bishops;
    int32_t seventh_rank;
    int32_t rooks_near_king;  // middlegame bonus of rooks on open files beside the enemy king
    SquareSet attacked;       // the squares the side attacks
};

// The side's attack bytes, the frame cleared, and its piece counts, from
// the men's sets of the board and the pawn structure's entry.
template <int32_t Side>
PieceCounts attacks_and_counts(const MenSets& m, const PawnHashEntry& pawns);
