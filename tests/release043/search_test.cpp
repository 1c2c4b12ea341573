#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board/board.h"
#include "board/consistency.h"
#include "board/make.h"
#include "board/movegen.h"
#include "eval/eval.h"
#include "search/control.h"
#include "search/order.h"
#include "search/rules.h"
#include "search/search.h"
#include "search/think.h"
#include "search/tt.h"
#include "settings.h"
#include "support/poll_hook.h"
#include "support/positions.h"
#include "support/search_driver.h"
#include "support/search_fixtures.h"

namespace {

// One fixture serves the search tests of both releases.
using Search043 = Search;

TEST_F(Search043, MatesAndTacticsAtTheDepthTheyNeed) {
    const struct {
        const char* what;
        const char* fen;
        int32_t plies, score;
        const char* from;
        const char* to;
    } cases[] = {
        {"back-rank mate", "6k1/5ppp/8/8/8/8/8/R5K1 w", 1, mate_in(1, 0), "a1", "a8"},
        {"two rooks roll the king up", "7k/8/8/8/8/8/R7/1R4K1 w", 3, mate_in(2, 0), nullptr, nullptr},
        {"black mates with its rooks", "1r4k1/r7/8/8/8/8/8/6K1 b", 3, mate_in(2, 0), nullptr, nullptr},
        {"mate in three", "8/8/7k/8/8/8/R7/1R4K1 w", 5, mate_in(3, 0), nullptr, nullptr},
        {"the knight forks king and rook", "r3k3/8/8/1N6/8/8/8/4K3 w", 4, 0, "b5", "c7"},
        {"a rook for free", "4k3/8/8/3r4/8/8/8/3QK3 w", 3, 0, "d1", "d5"},
    };
    for (const auto& c : cases) {
        setup(c.fen);
        const PositionSnapshot before = search_snapshot();
        const SearchResult r = search_to(c.plies);
        if (c.score != 0) {
            EXPECT_EQ(r.score, c.score) << c.what;
        }
        if (c.from != nullptr) {
            EXPECT_EQ(r.move.from, sq(c.from)) << c.what;
            EXPECT_EQ(r.move.to, sq(c.to)) << c.what;
        }
        EXPECT_TRUE(search_snapshot() == before) << c.what;
        EXPECT_EQ(position_mismatch(), "") << c.what;
    }
}

// The static cut-off works up to 60 x min(table entry of the iteration,
// selectivity), the table reaching 3 from iteration 8 on.
TEST_F(Search043, StaticCutOffByIterationAndSelectivity) {
    const struct {
        int32_t iteration, selectivity, plies;
        bool cuts;
    } cases[] = {
        {2, 2, 1, false}, {3, 2, 1, true},  {5, 2, 2, false}, {6, 2, 2, true},  {8, 2, 3, false},
        {8, 3, 3, true},  {7, 3, 3, false}, {8, 5, 4, false}, {6, 1, 1, true},  {6, 1, 2, false},
        {8, 0, 1, false},
    };
    // A queen up and nothing hanging: far above the bound.
    setup("4k3/pppp4/8/8/8/8/PPPP4/3QK3 w");
    const int32_t static_score = evaluate() >> 1;
    ASSERT_GT(static_score, 300);
    iid_enabled = 0;
    for (const auto& c : cases) {
        tt_clear();
        reset_search();
        iteration_depth = c.iteration;
        selectivity_level = c.selectivity;
        const int32_t v = search(0, PLY_DEPTH * c.plies, 1);
        const bool cut = v == static_score && nodes == 1;
        EXPECT_EQ(cut, c.cuts) << "iteration " << c.iteration << " selectivity " << c.selectivity << " plies "
                               << c.plies;
    }
}

// Whether a node passed: a null move writes an empty from square into the
// node's record, and a cut-off by it leaves it there.
class NullMove043 : public Search043 {
protected:
    static bool passed_and_cut(int32_t beta, int32_t depth) {
        position_stack[game_ply].move_played.from = A1;
        const int32_t v = search(beta, depth, 0);
        return v >= beta && position_stack[game_ply].move_played.from == 0;
    }
};

// There is no null_ok: a node reached by a null move may pass again, and
// the flag the driver hands over changes nothing.
TEST_F(NullMove043, NodeReachedByANullMovePassesAgain) {
    selectivity_level = 0;
    iid_enabled = 0;
    setup(MIDDLEGAME_043_FEN);
    make_move(move_from(sq("h2"), sq("h3")));
    make_null_move();
    ASSERT_EQ(search_ply, 2);
    EXPECT_TRUE(passed_and_cut(-1000, 4 * PLY_DEPTH));
    // Not at the root.
    setup(MIDDLEGAME_043_FEN);
    EXPECT_FALSE(passed_and_cut(-1000, 4 * PLY_DEPTH));
}

// A table bound below -29899 says passing loses to a mate; one of -29899
// does not forbid it. The bound's draft does not matter.
TEST_F(NullMove043, TableBoundForbidsPassing) {
    selectivity_level = 0;
    iid_enabled = 0;
    const struct {
        int32_t upper;
        bool passes;
    } cases[] = {{-29900, false}, {-29899, true}};
    for (const auto& c : cases) {
        setup(MIDDLEGAME_043_FEN);
        make_move(move_from(sq("h2"), sq("h3")));
        tt_clear();
        tt_store_upper(0, c.upper, 0);
        EXPECT_EQ(passed_and_cut(-1000, 4 * PLY_DEPTH), c.passes) << c.upper;
    }
}

// When the reply to a null move was itself a pass, its record holds no
// reply: no threat move is taken from it.
TEST_F(NullMove043, APassIsNoThreatMove) {
    selectivity_level = 0;
    iid_enabled = 0;
    bm_extensions = 1;
    setup(MIDDLEGAME_043_FEN);
    make_move(move_from(sq("h2"), sq("h3")));
    const int32_t beta = (evaluate() >> 1) - 50;
    const int32_t depth = 4 * PLY_DEPTH;
    const int32_t null_depth = depth - PLY_DEPTH * null_move_reduction() - PLY_DEPTH;
    // A stale null record above the node, with a destination byte, and a
    // real move left there by an earlier line.
    Move stale{};
    stale.to = sq("e5");
    stale.piece = WHITE_KNIGHT;
    for (const Move& above : {stale, move_from(sq("f3"), sq("e5"))}) {
        tt_clear();
        // After the pass the side to move is known to refute it.
        make_null_move();
        tt_store_lower(null_depth, 0, 1000, 0);
        unmake_null_move();
        position_stack[game_ply + 1].move_played = above;
        search(beta, depth, 0);
        EXPECT_EQ(threat_move[1], above.from != 0 ? pack_move(&above) : 0u);
    }
}

// History counts refutations by one, whatever the depth, and the refuting
// quiet move becomes the ply's killer.
TEST_F(Search043, QuietRefutationCountsOneInHistory) {
    setup("6k1/5ppp/8/8/8/8/8/R5K1 w");
    // Only the root refutes with this move at two plies; release 0.4.8
    // would add depth / 32.
    for (const int32_t depth : {PLY_DEPTH, 2 * PLY_DEPTH}) {
        tt_clear();
        std::memset(history, 0, sizeof history);
        iteration_depth = 1;
        EXPECT_GE(search(1000, depth, 1), 1000);
        EXPECT_EQ(history[board_to_64[A1]][board_to_64[A8]], 1u) << depth;
        EXPECT_EQ(killer[0].from, A1);
        EXPECT_EQ(killer[0].to, A8);
    }
}

// Two passes in a row sit on the line when the abort comes: both are taken
// back with the moves around them.
TEST_F(Search043, AbortTakesBackTwoPassesInARow) {
    setup(MIDDLEGAME_043_FEN);
    const PositionSnapshot before = search_snapshot();
    make_move(move_from(sq("a2"), sq("a3")));
    make_null_move();
    make_null_move();
    make_move(move_from(sq("a3"), sq("a4")));
    ASSERT_EQ(search_ply, 4);
    abort_search = 1;
    EXPECT_EQ(search(0, 3 * PLY_DEPTH, 1), 0);
    EXPECT_TRUE(search_snapshot() == before);
    EXPECT_EQ(position_mismatch(), "");
}

}  // namespace
