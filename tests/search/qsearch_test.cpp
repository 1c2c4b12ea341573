#include <gtest/gtest.h>

#include <cstring>

#include "board/board.h"
#include "board/make.h"
#include "board/movegen.h"
#include "eval/eval.h"
#include "frontend/settings.h"
#include "search/poll_hook.h"
#include "search/search.h"
#include "support/positions.h"

namespace {

class QuiescenceSearch : public testing::Test {
protected:
    void SetUp() override {
        poll_hook_armed = true;
        saved_checks = qsearch_checks;
        tt_clear();
        reset_search();
        iteration_depth = 1;
        for (int32_t k = 1; k <= 3; ++k) {
            fut_low[k] = -NO_SCORE;
            fut_high[k] = NO_SCORE;
        }
        std::memset(check_count, 0, sizeof check_count);
        std::memset(king_safety_at_ply, 0, sizeof king_safety_at_ply);
        for (Move*& start : move_list_start) start = move_stack;
    }
    void TearDown() override {
        qsearch_checks = saved_checks;
        for (Move*& start : move_list_start) start = move_stack;
        poll_hook_armed = false;
        iteration_depth = 0;
        search_ply = 0;
    }
    int32_t saved_checks = 0;
};

TEST_F(QuiescenceSearch, KingCaptureEndsTheNode) {
    // The last move left White's king to the rook.
    setup("4k3/8/8/8/8/1p6/P3r3/4K3 w");
    make_move(move_from(sq("a2"), sq("a3")));
    EXPECT_EQ(qsearch(20000, 0, 3), NO_SCORE - 1);
}

TEST_F(QuiescenceSearch, MatedInCheckStoresNothing) {
    setup("6k1/5ppp/8/8/8/8/8/R5K1 w");
    Move mate = move_from(sq("a1"), sq("a8"));
    mate.gives_check = 1;
    make_move(mate);
    EXPECT_EQ(qsearch(0, 0, 3), 1 - MATE_SCORE);
    EXPECT_EQ(tt_probe_key(current_record().hash_key), nullptr);
}

TEST_F(QuiescenceSearch, LastPlyReturnsTheStaticScore) {
    setup("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ");
    position_stack[0].fifty_counter = 0;
    for (int32_t g = 1; g <= MAX_PLY - 1; ++g) position_stack[g] = position_stack[0];
    game_ply = search_ply = MAX_PLY - 1;
    Move* const end_before = move_list_start[MAX_PLY];
    const int32_t v = qsearch(NO_SCORE, 0, MAX_PLY + 1);
    EXPECT_EQ(v, evaluate() >> grain_shift);
    EXPECT_EQ(move_list_start[MAX_PLY], end_before);  // nothing generated
    setup("4k3/8/8/8/8/8/8/4K3 w");
}

// A quiet mate is found only by the check phase, which needs the check
// setting, enough material, a lively king position (here a null move just
// made) and an iteration before the last.
TEST_F(QuiescenceSearch, QuietChecks) {
    if constexpr (kRelease043) GTEST_SKIP() << "release 0.4.3 tries quiet checks under limits of its own";
    const struct {
        int32_t checks, iteration;
        bool finds_mate;
    } cases[] = {{1, 1, true}, {0, 1, false}, {1, 60, false}, {1, 59, true}};
    // The scores below are in units of the default grain, which release
    // 0.4.3 does not use.
    const int32_t saved_shift = grain_shift;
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
    grain_shift = saved_shift;
}

TEST_F(QuiescenceSearch, TableBoundsByDraftAndCheckPlyLimit) {
    if constexpr (kRelease043) GTEST_SKIP() << "release 0.4.3 takes bounds by their draft alone";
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
