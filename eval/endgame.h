// Material by colour, the special endgames whose evaluators answer alone,
// and the endings that are hard to win.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/piece_values.h"
#include "eval/attack_bytes.h"
#include "eval/pawn_hash.h"

// Sums of material that identify endgames.
inline constexpr int32_t MINOR_VALUE = KNIGHT_VALUE;
inline constexpr int32_t ROOK_AND_PAWN = ROOK_VALUE + PAWN_VALUE;
inline constexpr int32_t ROOK_AND_MINOR = ROOK_VALUE + MINOR_VALUE;

// Material by colour, read from the side-relative pairs of the record.
struct Material {
    int32_t total[2];
    int32_t pawns[2];
    int32_t non_pawn[2];
};

inline Material material_by_colour(const PositionRecord& r) {
    // White's entries are the first when White is to move.
    const int32_t white = side_to_move;
    const int32_t black = side_to_move ^ 1;
    return {{r.material[white], r.material[black]},
            {r.pawns[white], r.pawns[black]},
            {r.material[white] - PAWN_VALUE * r.pawns[white], r.material[black] - PAWN_VALUE * r.pawns[black]}};
}

// Special endgames whose evaluator answers alone, in their order: true with
// the score for the side to move (s is 1 when White is to move, else -1),
// false when none applies.
bool special_endgame_score(const PositionRecord& r, const Material& m, const PieceCounts c[2],
                           const PawnHashEntry& pawns, int32_t s, int32_t& score);

// Endings that are hard to win: a side's score shifts right by its scale
// when that side is ahead, and a side that cannot win never scores ahead.
struct HardEndings {
    int32_t scale[2];
    bool cannot_win[2];
};
HardEndings hard_endings(const Material& m, const PieceCounts c[2]);

// King and pawn against king, for the side to move.
int32_t eval_kpk(int32_t pawn_side);
// The endgame term of a position with kings and pawns alone.
int32_t eval_pawn_ending();
