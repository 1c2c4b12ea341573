#include <gtest/gtest.h>

#include <cstring>

#include "board/board.h"
#include "eval/eval.h"
#include "search/extension.h"
#include "search/tt.h"
#include "support/positions.h"

namespace {

class MoveExtension043 : public testing::Test {
protected:
    void SetUp() override { std::memset(king_safety_at_ply, 0, sizeof king_safety_at_ply); }
    void TearDown() override {
        std::memset(king_safety_at_ply, 0, sizeof king_safety_at_ply);
        search_ply = 0;
    }
};

// The first rule that applies decides; the best score so far plays no part.
TEST_F(MoveExtension043, FirstRuleThatApplies) {
    const struct {
        const char* what;
        const char* fen;
        const char* from;
        const char* to;
        bool gives_check;
        int32_t in_check, evasions, threat, expected;
    } cases[] = {
        {"a check", "4k3/8/8/8/8/8/8/R3K3 w", "a1", "a8", true, 0, 0, 0, 60},
        {"the only evasion", "4k3/8/8/8/8/8/8/R3K3 w", "e1", "f2", false, 1, 1, 0, 45},
        {"the only evasion, giving check", "4k3/8/8/8/8/8/8/R3K3 w", "a1", "a8", true, 1, 1, 0, 60},
        {"under a mate threat", "4k3/8/8/8/8/8/8/R3K3 w", "e1", "f2", false, 0, 0, TT_MATE_THREAT, 45},
        {"a mate threat comes before the evasion count", "4k3/8/8/8/8/8/8/R3K3 w", "e1", "f2", false, 1, 3,
         TT_MATE_THREAT, 45},
        // Release 0.4.8 gives 60 here: an endgame and a free queening square.
        {"pawn to the seventh", "4k3/8/1P6/8/8/8/8/4K3 w", "b6", "b7", false, 0, 0, 0, 45},
        {"black pawn to the second", "4k3/8/8/8/8/1p6/8/4K3 b", "b3", "b2", false, 0, 0, 0, 45},
        {"pawn to the seventh while in check", "4k3/8/1P6/8/8/8/8/4K3 w", "b6", "b7", false, 1, 3, 0, 45},
        {"pawn to the sixth", "4k3/8/8/1P6/8/8/8/4K3 w", "b5", "b6", false, 0, 0, 0, 30},
        {"one of two evasions", "4k3/8/8/8/8/8/8/R3K3 w", "e1", "f2", false, 1, 2, 0, 20},
        {"one of three evasions", "4k3/8/8/8/8/8/8/R3K3 w", "e1", "f2", false, 1, 3, 0, 0},
        // Release 0.4.8 extends this capture into a pawn ending by 90.
        {"taking the last piece", "4k3/8/8/3n4/4P3/8/8/4K3 w", "e4", "d5", false, 0, 0, 0, 0},
        {"a quiet move", "4k3/8/8/8/8/8/8/R3K3 w", "a1", "a2", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        setup(c.fen);
        Move m = move_from(sq(c.from), sq(c.to));
        m.gives_check = c.gives_check ? 1 : 0;
        for (const int32_t best : {-NO_SCORE, 0, 500})
            EXPECT_EQ(move_extension(&m, best, c.in_check, c.evasions, c.threat), c.expected) << c.what;
    }
}

// A drop of the mover's king safety by more than 64 since the ply before
// extends by 30, from ply 1 on and only out of check.
TEST_F(MoveExtension043, KingSafetyDrop) {
    setup("4k3/8/8/8/8/8/8/R3K3 w");
    const Move m = move_from(sq("a1"), sq("a2"));
    const struct {
        int32_t ply, before, now, in_check, evasions, expected;
    } cases[] = {
        {1, 0, -65, 0, 0, 30},
        {1, 0, -64, 0, 0, 0},
        {3, -10, -80, 0, 0, 30},
        {1, 0, -65, 1, 3, 0},  // in check the evasion count decides
        {0, 0, -100, 0, 0, 0},  // the root has no ply before it
    };
    for (const auto& c : cases) {
        std::memset(king_safety_at_ply, 0, sizeof king_safety_at_ply);
        search_ply = c.ply;
        if (c.ply > 0) king_safety_at_ply[WHITE][c.ply - 1] = c.before;
        king_safety_at_ply[WHITE][c.ply] = c.now;
        // The other king's safety is not the mover's.
        king_safety_at_ply[BLACK][c.ply] = -200;
        EXPECT_EQ(move_extension(&m, 0, c.in_check, c.evasions, 0), c.expected)
            << "ply " << c.ply << " change " << c.now - c.before;
    }
}

}  // namespace
