#include <gtest/gtest.h>

#include <cstring>

#include "board/board.h"
#include "board/make.h"
#include "board/movegen.h"
#include "search/qsearch.h"
#include "search/search.h"
#include "search/think.h"
#include "search/tt.h"
#include "settings.h"
#include "support/poll_hook.h"
#include "support/positions.h"
#include "support/search_fixtures.h"

namespace {

class Quiescence043 : public QuiescenceSearch {
protected:
    static bool child_has_slot(const Move& m) {
        push_packed_move_key(pack_move(&m));
        const bool found = tt_probe_key(current_record().hash_key) != nullptr;
        pop_packed_move_key();
        return found;
    }
};

// The move before left its own king attacked: a flat 30000, whatever the
// ply, so that it never counts as a legal move up there.
TEST_F(Quiescence043, AttackedKingScoresAFlatMate) {
    setup("4k3/8/8/8/8/8/P3r3/4K3 w");
    make_move(move_from(sq("a2"), sq("a3")));
    EXPECT_EQ(qsearch(0, 0, 3), MATE_SCORE);
    make_move(move_from(sq("e8"), sq("d8")));
    make_move(move_from(sq("a3"), sq("a4")));
    ASSERT_EQ(search_ply, 3);
    EXPECT_EQ(qsearch(0, 0, 5), MATE_SCORE);
}

// Nothing below can beat a mate at this ply: the node answers at once.
TEST_F(Quiescence043, MateDistanceCut) {
    setup("4k3/8/8/3p4/4P3/8/8/4K3 w");
    make_move(move_from(sq("e1"), sq("e2")));
    make_move(move_from(sq("e8"), sq("e7")));
    const uint64_t before = nodes;
    EXPECT_EQ(qsearch(-29999, 0, 4), 2 - MATE_SCORE);
    EXPECT_EQ(tt_probe_key(current_record().hash_key), nullptr);
    EXPECT_EQ(nodes, before + 1);
    EXPECT_NE(qsearch(-29998, 0, 4), 2 - MATE_SCORE);
}

// Bounds count by their draft alone, also beyond the check ply limit.
TEST_F(Quiescence043, TableBoundsByDraftAlone) {
    setup("4k3/8/8/3p4/4P3/8/8/4K3 w");
    make_move(move_from(sq("e1"), sq("e2")));
    tt_store_lower(-120, 0, 500, 0);
    EXPECT_NE(qsearch(400, -60, 0), 500);
    tt_clear();
    tt_store_lower(-60, 0, 500, 0);
    EXPECT_EQ(qsearch(400, -60, 0), 500);
    tt_clear();
    tt_store_upper(-120, -500, 0);
    EXPECT_NE(qsearch(-400, -60, 0), -500);
    tt_clear();
    tt_store_upper(0, -500, 0);
    EXPECT_EQ(qsearch(-400, -60, 5), -500);
    ++tt_generation;
    EXPECT_NE(qsearch(-400, -60, 5), -500);  // an old generation gives no cut-off
}

// Once the queen has taken the rook, taking a pawn cannot reach the best
// score; giving check, it is searched all the same: its child, in check,
// leaves its bound in the table.
TEST_F(Quiescence043, CheckingCaptureIsSearchedThoughHopeless) {
    qsearch_checks = 0;
    setup("8/4k3/3p4/r3P3/8/8/8/Q6K w");
    Move take_pawn = move_from(sq("e5"), sq("d6"));
    take_pawn.gives_check = 1;
    EXPECT_LT(qsearch(2000, 0, 2), 2000);
    EXPECT_TRUE(child_has_slot(take_pawn));
}

// A quiet mate on the back rank is found only by the check phase, with its
// setting on, more than 2303 of material (pawns at 64), the node within four
// plies per iteration and within the check ply limit, and a small tree.
TEST_F(Quiescence043, QuietChecksAndTheirLimits) {
    const struct {
        const char* what;
        const char* fen;
        int32_t checks, iteration, limit, tree_nodes;
        bool finds_mate;
    } cases[] = {
        {"all conditions hold", "6k1/5ppp/8/7q/8/8/5PPP/R3Q1K1 w", 1, 1, 4, 0, true},
        {"checks off", "6k1/5ppp/8/7q/8/8/5PPP/R3Q1K1 w", 0, 1, 4, 0, false},
        {"too little material", "6k1/5ppp/8/8/8/8/5PPP/R3Q1K1 w", 1, 1, 4, 0, false},
        {"beyond four plies per iteration", "6k1/5ppp/8/7q/8/8/5PPP/R3Q1K1 w", 1, 0, 4, 0, false},
        {"beyond the check ply limit", "6k1/5ppp/8/7q/8/8/5PPP/R3Q1K1 w", 1, 1, 1, 0, false},
        {"the tree has grown too large", "6k1/5ppp/8/7q/8/8/5PPP/R3Q1K1 w", 1, 1, 4, 1000, false},
        {"the tree at its limit", "6k1/5ppp/8/7q/8/8/5PPP/R3Q1K1 w", 1, 1, 4, 999, true},
    };
    for (const auto& c : cases) {
        setup(c.fen);
        // Two quiet moves bring the node to ply 2 with White to move.
        make_move(move_from(sq("g1"), sq("h1")));
        make_move(move_from(sq("g8"), sq("h8")));
        make_move(move_from(sq("h1"), sq("g1")));
        make_move(move_from(sq("h8"), sq("g8")));
        search_ply = 2;
        tt_clear();
        qsearch_checks = c.checks;
        iteration_depth = c.iteration;
        qsearch_nodes = c.tree_nodes;
        const int32_t v = qsearch(1000, 0, c.limit);
        if (c.finds_mate)
            EXPECT_EQ(v, MATE_SCORE - 3) << c.what;
        else
            EXPECT_LT(v, 1000) << c.what;
    }
}

}  // namespace
