#include <gtest/gtest.h>

#include "eval/eval.h"
#include "settings.h"
#include "support/eval_support.h"
#include "support/positions.h"

namespace {

TEST(Endgames, RookEndings) {
    expect_evaluations({
        {"rook against rook", "8/8/3k4/8/3r4/8/8/3RK3 w -", 0},
        {"defending king on the queening square, rook on the sixth", "3k4/8/r7/3P4/3K4/8/8/7R w -", 0},
        {"defender to move in the same position", "3k4/8/r7/3P4/3K4/8/8/7R b -", 0},
        {"mirrored for black", "7r/8/8/3k4/3p4/R7/8/3K4 b -", 0},
        // Pawn on the seventh with the rook behind it and the king two steps from c8.
        {"winning race to the queening square", "8/2P5/3K4/8/8/8/r6k/2R5 w -", 645 + 1 - 2},
    });
}

TEST_F(Evaluate, KingSafetyRecordsAndMaterialThreshold) {
    // Both sides with queen and knight: 3328 in all, no king terms in any style.
    for (int32_t style = 0; style < 4; ++style) {
        playing_style = style;
        king_safety_at_ply[WHITE][0] = king_safety_at_ply[BLACK][0] = -99;
        cold_evaluation("1n2k3/8/8/3q4/8/8/8/2NQK3 w -");
        EXPECT_EQ(king_safety_at_ply[WHITE][0], 0) << style;
        EXPECT_EQ(king_safety_at_ply[BLACK][0], 0) << style;
    }
    // One pawn more and the king attack counts.
    cold_evaluation("1n2k3/8/8/3q4/8/8/7P/2NQK3 w -");
    EXPECT_LT(king_safety_at_ply[WHITE][0], 0);
}

}  // namespace
