#include <gtest/gtest.h>

#include "board/make.h"
#include "search/qsearch.h"
#include "search/search.h"
#include "search/think.h"
#include "search/tt.h"
#include "support/positions.h"
#include "support/search_fixtures.h"

namespace {

// A quiet mate is found only by the check phase, which needs the check
// setting, enough material, a lively king position (here a null move just
// made) and an iteration before the last.
TEST_F(QuiescenceSearch, QuietChecks) {
    const struct {
        int32_t checks, iteration;
        bool finds_mate;
    } cases[] = {{1, 1, true}, {0, 1, false}, {1, 60, false}, {1, 59, true}};
    // The scores below are in units of the default grain.
    grain_shift = 2;
    for (const auto& c : cases) {
        setup("6k1/5ppp/8/8/8/3Q4/8/RR3BK1 b");
        tt_clear();
        qsearch_checks = c.checks;
        iteration_depth = c.iteration;
        make_null_move();
        qsearch_nodes = 0;
        const int32_t v = qsearch(1000, 0, 3);
        EXPECT_EQ(v == MATE_SCORE - 2, c.finds_mate) << c.checks << " " << c.iteration << ": " << v;
        unmake_null_move();
    }
    // Too little material for checks: a rook less.
    setup("6k1/5ppp/8/8/8/3Q4/8/R5K1 b");
    qsearch_checks = 1;
    make_null_move();
    qsearch_nodes = 0;
    EXPECT_LT(qsearch(1000, 0, 3), 1000);
    unmake_null_move();
}

TEST_F(QuiescenceSearch, TableBoundsByDraftAndCheckPlyLimit) {
    setup("4k3/8/8/3p4/4P3/8/8/4K3 w");
    make_move(move_from(sq("e1"), sq("e2")));
    tt_store_lower(-600, 0, 500, 0);
    // Beyond the check ply limit any bound of this generation counts.
    EXPECT_EQ(qsearch(400, -60, 0), 500);
    // Within it, a shallower bound counts only on a quiet line.
    king_safety_at_ply[WHITE][1] = -100;
    EXPECT_NE(qsearch(400, -60, 5), 500);
    tt_clear();
    tt_store_upper(-600, -500, 0);
    EXPECT_EQ(qsearch(-400, -60, 0), -500);
    tt_clear();
    tt_store_upper(0, -500, 0);
    EXPECT_EQ(qsearch(-400, -60, 5), -500);  // deep enough
    ++tt_generation;
    EXPECT_NE(qsearch(-400, -60, 0), -500);  // an old generation gives no cut-off
}

}  // namespace
