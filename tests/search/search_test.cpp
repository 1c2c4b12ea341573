#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/consistency.h"
#include "board/make.h"
#include "board/movegen.h"
#include "search/control.h"
#include "search/qsearch.h"
#include "search/search.h"
#include "search/think.h"
#include "search/tt.h"
#include "settings.h"
#include "support/poll_hook.h"
#include "support/positions.h"
#include "support/search_driver.h"
#include "support/search_fixtures.h"

namespace {

TEST_F(Search, ShortMatesAtTheDepthTheyNeed) {
    const struct {
        const char* fen;
        int32_t moves;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w", 1},
        {"6k1/8/8/8/8/8/R7/1R4K1 w", 2},
        {"1r4k1/r7/8/8/8/8/8/6K1 b", 2},
        {"8/8/7k/8/8/8/R7/1R4K1 w", 3},
        {"8/8/8/6k1/8/8/R7/1R4K1 w", 4},
    };
    for (const auto& c : cases) {
        setup(c.fen);
        const PositionSnapshot before = search_snapshot();
        const SearchResult r = search_to(2 * c.moves - 1);
        EXPECT_EQ(r.score, mate_in(c.moves, 0)) << c.fen;
        EXPECT_TRUE(search_snapshot() == before) << c.fen;
    }
}

TEST_F(Search, MateInOneIsPlayed) {
    setup("6k1/5ppp/8/8/8/8/8/R5K1 w");
    const SearchResult r = search_to(1);
    EXPECT_EQ(r.move.from, A1);
    EXPECT_EQ(r.move.to, A8);
}

TEST_F(Search, KnownBestMoves) {
    const struct {
        const char* fen;
        const char* from;
        const char* to;
    } cases[] = {
        {"r3k3/8/8/1N6/8/8/8/4K3 w", "b5", "c7"},  // the knight forks king and rook
        {"4k3/8/8/3r4/8/8/8/3QK3 w", "d1", "d5"},  // a rook for free
    };
    for (const auto& c : cases) {
        setup(c.fen);
        const SearchResult r = search_to(4);
        EXPECT_EQ(r.move.from, sq(c.from)) << c.fen;
        EXPECT_EQ(r.move.to, sq(c.to)) << c.fen;
    }
}

TEST_F(Search, IllegalPositionsStalemateAndMateBelowTheRoot) {
    // The move left its own king attacked: the reply takes it.
    setup("4k3/8/8/8/8/8/P3r3/4K3 w");
    make_move(move_from(sq("a2"), sq("a3")));
    EXPECT_EQ(search(0, 2 * PLY_DEPTH, 1), 1 + MATE_SCORE);
    unmake_move(position_stack[game_ply - 1].move_played);

    // Stalemate one ply down: 0, and nothing stored.
    setup("7k/8/8/8/8/8/6Q1/K7 w");
    make_move(move_from(sq("g2"), sq("g6")));
    EXPECT_EQ(search(0, 2 * PLY_DEPTH, 1), 0);
    EXPECT_EQ(tt_probe_key(current_record().hash_key), nullptr);
    unmake_move(position_stack[game_ply - 1].move_played);

    // Mate one ply down: mated at ply 1, nothing stored.
    setup("6k1/5ppp/8/8/8/8/8/R5K1 w");
    Move mate = move_from(sq("a1"), sq("a8"));
    mate.gives_check = 1;
    make_move(mate);
    EXPECT_EQ(search(0, 2 * PLY_DEPTH, 1), 1 - MATE_SCORE);
    EXPECT_EQ(tt_probe_key(current_record().hash_key), nullptr);
    unmake_move(mate);
}

TEST_F(Search, SearchLeavesThePositionAsItWas) {
    setup(MIDDLEGAME_FEN);
    make_move(move_from(sq("h2"), sq("h3")));
    search_ply = 0;  // a game move before the root
    const PositionSnapshot before = search_snapshot();
    search_to(4);
    EXPECT_TRUE(search_snapshot() == before);
    EXPECT_GT(nodes, 0u);
}

// A line of real and null moves taken back by the abort alone.
TEST_F(Search, AbortTakesBackTheWholeLine) {
    setup(MIDDLEGAME_FEN);
    const PositionSnapshot before = search_snapshot();
    make_move(move_from(sq("a2"), sq("a3")));
    make_move(move_from(sq("a7"), sq("a6")));
    make_null_move();
    make_move(move_from(sq("h7"), sq("h6")));
    make_move(move_from(sq("e3"), sq("e4")));
    ASSERT_EQ(search_ply, 5);
    abort_search = 1;
    EXPECT_EQ(search(0, 3 * PLY_DEPTH, 1), 0);
    EXPECT_TRUE(search_snapshot() == before);
    EXPECT_EQ(position_mismatch(), "");
}

// Nothing per ply is read before the root: the steps that look one ply back
// are reached at ply 0 (the bounds checks of the sanitiser build watch it).
TEST_F(Search, RootReadsNoPlyBeforeIt) {
    setup(MIDDLEGAME_FEN);
    reset_search();
    iteration_depth = 6;
    const int32_t low = search(-5000, 2 * PLY_DEPTH, 1);  // the static cut-off at the root
    EXPECT_GT(low, -5000);
    mtd_lower = 0;  // futility at the root
    search(0, 3 * PLY_DEPTH, 1);
    EXPECT_EQ(search_ply, 0);
}

// The deepest ply the search reaches is 79, with a long game behind it:
// the last record a game move can fill is the root.
TEST_F(Search, DeepestPlyWithALongGameBehind) {
    setup(MIDDLEGAME_FEN);
    const int32_t root_game_ply = MAX_GAME_PLIES - 1;
    for (const int32_t start_ply : {MAX_PLY - 2, MAX_PLY - 1}) {
        // Copies of the position stand for the game and the line; a zero
        // fifty-move counter keeps them from counting as repetitions.
        position_stack[0].fifty_counter = 0;
        for (int32_t g = 1; g <= root_game_ply + start_ply; ++g) position_stack[g] = position_stack[0];
        game_ply = root_game_ply + start_ply;
        search_ply = start_ply;
        reset_search();
        search_ply = start_ply;
        iteration_depth = 10;
        search(0, 10 * PLY_DEPTH, 1);
        qsearch(0, 0, start_ply + 2);
        EXPECT_EQ(search_ply, start_ply);
        EXPECT_EQ(game_ply, root_game_ply + start_ply);
        EXPECT_EQ(sel_depth, MAX_PLY - 1);
    }
    search_ply = 0;
    setup(MIDDLEGAME_FEN);
}

// A hash size set from inside the poll waits for the next root node.
TEST_F(Search, ResizeFromThePollWaitsForTheRoot) {
    setup(MIDDLEGAME_FEN);
    tt_in_poll = 1;
    hash_mb = 2;
    tt_allocate();
    tt_in_poll = 0;
    EXPECT_EQ(tt_resize_pending, 1);
    EXPECT_NE(tt_bucket_count, 32768u);
    reset_search();
    iteration_depth = 1;
    search(0, PLY_DEPTH, 1);
    EXPECT_EQ(tt_resize_pending, 0);
    EXPECT_EQ(tt_bucket_count, 32768u);
}

struct AbortCase {
    const char* name;
    const char* fen;
};

void PrintTo(const AbortCase& c, std::ostream* out) { *out << c.name; }

// The positions where each release's search is stopped.
std::vector<AbortCase> abort_positions() {
    std::vector<AbortCase> positions = {
        {"middlegame", MIDDLEGAME_FEN},
        {"two_rooks_mate", "6k1/8/8/8/8/8/R7/1R4K1 w"},
        {"knight_fork", "r3k3/8/8/1N6/8/8/8/4K3 w"},
    };
    // Release 0.4.3's besides: the middlegame without castling rights, a
    // longer mate and a pawn ending.
    if constexpr (kRelease043) {
        const AbortCase more[] = {
            {"middlegame_without_castling", MIDDLEGAME_043_FEN},
            {"mate_in_three", "8/8/7k/8/8/8/R7/1R4K1 w"},
            {"pawn_ending", "8/5k2/8/8/3p4/8/3P1K2/8 w"},
        };
        positions.insert(positions.end(), std::begin(more), std::end(more));
    }
    return positions;
}

class SearchAbort : public Search, public testing::WithParamInterface<AbortCase> {};

// The poll seam stops the search at the k-th full-width node: whatever the
// node, the position comes back whole, the search returns 0 and no node is
// searched after the abort (a reduced search is not searched again).
TEST_P(SearchAbort, AtAnyNodeRestoresThePosition) {
    const char* const fen = GetParam().fen;
    setup(fen);
    const PositionSnapshot before = search_snapshot();
    int32_t aborted = 0;
    for (uint64_t k = 1; k < 6000; k += 97) {
        tt_clear();
        reset_search();
        nodes = 1 << 20;  // history reductions are on from the start
        nodes_since_poll = POLL_NODES - k;
        polls_seen = 0;
        polls_until_abort = 1;
        int32_t v = 0;
        for (int32_t d = 1; d <= 9 && !abort_search; ++d) {
            iteration_depth = d;
            v = mtdf(v, PLY_DEPTH * d);
        }
        if (abort_search) {
            ++aborted;
            EXPECT_EQ(v, 0) << fen << " node " << k;
            EXPECT_EQ(nodes, nodes_at_abort) << fen << " node " << k;
        }
        EXPECT_TRUE(search_snapshot() == before) << fen << " node " << k;
        EXPECT_EQ(position_mismatch(), "") << fen << " node " << k;
        abort_search = 0;
    }
    EXPECT_GT(aborted, 25) << fen;
}

INSTANTIATE_TEST_SUITE_P(Positions, SearchAbort, testing::ValuesIn(abort_positions()),
                         [](const testing::TestParamInfo<AbortCase>& info) { return std::string(info.param.name); });

}  // namespace
