#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "search/control.h"
#include "search/search.h"
#include "search/think.h"
#include "search/time.h"
#include "search/tt.h"
#include "support/batch_hooks.h"
#include "support/poll_hook.h"
#include "support/positions.h"
#include "support/search_fixtures.h"
#include "support/stdin_pipe.h"

namespace {

bool is_legal_here(const Move& m) {
    generate_legal_moves();
    for (const Move* l = move_list_start[search_ply]; l < move_list_start[search_ply + 1]; ++l)
        if (l->from == m.from && l->to == m.to && l->promotion == m.promotion) return true;
    return false;
}

// The depths of the result lines of iterations (console form, no bound).
std::vector<int32_t> iteration_lines(const std::string& out) {
    std::vector<int32_t> depths;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        int32_t depth = 0;
        char rest = 0;
        if (std::sscanf(line.c_str(), "%d %c", &depth, &rest) == 2 && rest != '<' && rest != '>' &&
            line.rfind("    ", 0) != 0)
            depths.push_back(depth);
    }
    return depths;
}

TEST_F(Think, TimeBudgetOfEveryClock) {
    struct Case {
        int32_t mode, moves, time, increment, ply, uci;
        int64_t target, hard;
    };
    const Case cases[] = {
        {TC_TIME_INCREMENT, 0, 300000, 0, 0, 0, 6000, 25000},
        {TC_TIME_INCREMENT, 0, 60000, 2000, 0, 0, 2000, 6000},
        {TC_MOVES_PER_CONTROL, 40, 300000, 0, 0, 0, 7500, 11250},
        {TC_MOVES_PER_CONTROL, 40, 300000, 0, 60, 0, 15000, 45000},
        {TC_MOVES_PER_CONTROL, 10, 60000, 0, 7, 1, 3000, 9000},
        // The last move of a control may take all but a second.
        {TC_MOVES_PER_CONTROL, 40, 300000, 0, 79, 0, 299000, 299000},
        // ...and with less than a second the search stops after its first
        // iteration.
        {TC_MOVES_PER_CONTROL, 1, 500, 0, 0, 0, -500, -500},
        // No moves in the control: read as time plus increment.
        {TC_MOVES_PER_CONTROL, 0, 300000, 0, 0, 0, 6000, 25000},
        // The clock keeps a reserve: a fixed time, a small clock with a large
        // increment, a clock already run out.
        {TC_FIXED_TIME, 0, 5000, 0, 0, 0, 4900, 4900},
        {TC_TIME_INCREMENT, 0, 500, 5000, 0, 0, 400, 400},
        {TC_TIME_INCREMENT, 0, 10000, 30000, 0, 0, 7750, 9900},
        {TC_TIME_INCREMENT, 0, 0, 0, 0, 0, -100, -100},
        // A clock over its time, with or without an increment to come.
        {TC_TIME_INCREMENT, 0, -5000, 0, 0, 0, -5100, -5100},
        {TC_TIME_INCREMENT, 0, -5000, 2000, 0, 0, -5100, -5100},
    };
    for (const Case& c : cases) {
        setup(MIDDLEGAME_FEN);
        for (int32_t g = 1; g <= c.ply; ++g) position_stack[g] = position_stack[0];
        game_ply = c.ply;
        uci_mode = c.uci;
        set_clock(c.mode, c.moves, c.time, 0, c.increment);
        const std::string out = output_of(set_time_budget);
        EXPECT_EQ(target_time_ms, c.target) << c.mode << " " << c.time << " " << c.increment;
        EXPECT_EQ(hard_limit_ms, c.hard) << c.mode << " " << c.time << " " << c.increment;
        EXPECT_LE(target_time_ms, hard_limit_ms);
        EXPECT_EQ(iteration_limit, MAX_ITERATIONS);
        const bool announces = kRelease043 && c.mode == TC_TIME_INCREMENT && c.increment != 0;
        EXPECT_EQ(out, announces ? "Playing with increment: " + std::to_string(c.increment) + "\n" : "");
    }
}

TEST_F(Think, DepthAndInfiniteRequests) {
    setup(MIDDLEGAME_FEN);
    target_time_ms = 1234;
    hard_limit_ms = 5678;
    set_clock(TC_INFINITE, 0, 0, 0, 0);
    set_time_budget();
    EXPECT_EQ(target_time_ms, 1234);
    EXPECT_EQ(hard_limit_ms, 5678);
    EXPECT_EQ(iteration_limit, MAX_ITERATIONS);
    // A depth asked for is searched whatever the clock says.
    set_clock(TC_FIXED_DEPTH, 0, 1, 7, 0);
    set_time_budget();
    EXPECT_EQ(iteration_limit, 7);
    EXPECT_EQ(target_time_ms, NO_TIME_LIMIT_MS);
    set_clock(TC_FIXED_DEPTH, 0, 1, 500, 0);
    set_time_budget();
    EXPECT_EQ(iteration_limit, MAX_ITERATIONS);
}

TEST_F(Think, CheckTimeStopsOnlyTimedSearches) {
    struct Case {
        int32_t iteration, ponder, analyze, infinite;
        int64_t elapsed;
        bool stops;
    };
    const Case cases[] = {
        {1, PONDER_NONE, 0, 0, 99999, false},  // the first iteration always completes
        {2, PONDER_NONE, 0, 0, 4999, false},   {2, PONDER_NONE, 0, 0, 5001, true},
        {2, PONDER_ACTIVE, 0, 0, 99999, false}, {2, PONDER_NONE, 1, 0, 99999, false},
        {2, PONDER_NONE, 0, 1, 99999, false},
        // After a ponder hit thrice the planned time is enough.
        {2, PONDER_HIT, 0, 0, 3001, true},     {2, PONDER_NONE, 0, 0, 3001, false},
    };
    target_time_ms = 1000;
    hard_limit_ms = 5000;
    for (const Case& c : cases) {
        iteration_depth = c.iteration;
        ponder_state = c.ponder;
        analyze_mode = c.analyze;
        infinite_search = c.infinite;
        abort_search = 0;
        search_start_ms = 100000;
        fake_clock_ms = search_start_ms + c.elapsed;
        check_time();
        EXPECT_EQ(abort_search != 0, c.stops) << c.iteration << " " << c.ponder << " " << c.elapsed;
    }
}

// UCI shows the node count about once a second, never in the first second of
// a search (release 0.4.3 counts from its last line, even of an earlier
// search).
TEST_F(Think, NodesLinesOfUci) {
    uci_mode = 1;
    infinite_search = 1;
    iteration_depth = 2;
    nodes = 5000;
    search_start_ms = 100000;
    last_info_ms = 90000;
    fake_clock_ms = 100500;
    EXPECT_EQ(output_of(check_time), kRelease043 ? "info nodes 5000 nps 10000\n" : "");
    last_info_ms = 100000;
    fake_clock_ms = 101500;
    EXPECT_EQ(output_of(check_time), kRelease043 ? "info nodes 5000 nps 3333\n" : "info nodes 5000 nps 3333\n");
    EXPECT_EQ(output_of(check_time), "");
    EXPECT_EQ(abort_search, 0);
}

TEST_F(Think, FixedDepthEndsAfterItsIterations) {
    setup(MIDDLEGAME_FEN);
    set_clock(TC_FIXED_DEPTH, 0, 0, 3, 0);
    const std::string out = run_think();
    EXPECT_EQ(iteration_lines(out), (std::vector<int32_t>{1, 2, 3})) << out;
    EXPECT_EQ(iteration_depth, 3);
    ASSERT_GE(pv_length, 1);
    EXPECT_TRUE(is_legal_here(pv[0]));
}

// Mate and stalemate at the root: no move to play, and the UCI lines name no
// root move, not even one left from the search before.
TEST_F(Think, RootWithoutALegalMove) {
    uci_mode = 1;
    for (const char* fen : {"k7/1Q6/1K6/8/8/8/8/8 b", "k7/8/1Q6/8/8/8/8/7K b"}) {
        root_current_move = move_from(E2, E4);
        setup(fen);
        set_clock(TC_FIXED_DEPTH, 0, 0, 2, 0);
        const std::string out = run_think();
        EXPECT_NE(out.find("info depth 1 "), std::string::npos) << out;
        EXPECT_EQ(out.find("currmove"), std::string::npos) << out;
        EXPECT_EQ(root_current_move.from, 0) << fen;
        EXPECT_EQ(pv_length, 0) << fen;
    }
}

// A single legal move is searched to iteration 2, which is not reported.
TEST_F(Think, SingleLegalMove) {
    setup("k7/8/8/8/8/8/1q6/K7 w");
    set_clock(TC_FIXED_DEPTH, 0, 0, 10, 0);
    const std::string out = run_think();
    EXPECT_EQ(iteration_lines(out), std::vector<int32_t>{1}) << out;
    EXPECT_EQ(iteration_depth, 2);
    EXPECT_EQ(pv[0].from, sq("a1"));
    EXPECT_EQ(pv[0].to, sq("b2"));
}

// Mate found in two iterations in a row ends a search, but not in a test suite.
TEST_F(Think, MateTwiceInARowEnds) {
    for (int32_t suite = 0; suite < 2; ++suite) {
        setup("6k1/5ppp/8/8/8/8/8/R5K1 w");
        tt_clear();
        test_mode = suite;
        set_clock(TC_FIXED_DEPTH, 0, 0, 4, 0);
        run_think();
        EXPECT_EQ(iteration_depth, suite ? 4 : 2);
        EXPECT_EQ(root_score, MATE_SCORE - 1);
        EXPECT_EQ(pv[0].to, sq("a8"));
    }
}

// A move played must be a move of this position, however little was searched:
// a first iteration stopped by a command leaves no report, and pv may still
// hold a variation of another position. The best move searched at this root
// stands in then, or else the first legal move.
TEST_F(Think, MoveToPlayIsAlwaysLegalHere) {
    constexpr const char* ROOT = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq";
    struct Case {
        const char* pv_from;
        const char* pv_to;
        const char* table_from;  // nullptr: no table move
        const char* table_to;
        const char* played;
    };
    const Case cases[] = {
        {"h1", "h7", nullptr, nullptr, "h1h7"},  // the variation's own move
        {"c3", "b5", nullptr, nullptr, nullptr},  // another position's: the first legal move
        {"c3", "b5", "a1", "a7", "a1a7"},         // the table's move for this root
        {"c3", "b5", "d2", "d4", nullptr},        // a table move that is no move here
    };
    for (const Case& c : cases) {
        setup(ROOT);
        tt_clear();
        generate_legal_moves();
        const Move first = *move_list_start[0];
        if (c.table_from != nullptr) {
            Move m{};
            m.from = static_cast<uint8_t>(sq(c.table_from));
            m.to = static_cast<uint8_t>(sq(c.table_to));
            m.piece = board[m.from] != EMPTY ? board[m.from] : uint8_t{WHITE_PAWN};
            tt_store_lower(PLY_DEPTH, pack_move(&m), 0, 0);
        }
        Move stale{};
        if (board[sq(c.pv_from)] != EMPTY) {
            stale = move_from(sq(c.pv_from), sq(c.pv_to));
        } else {
            stale.from = static_cast<uint8_t>(sq(c.pv_from));
            stale.to = static_cast<uint8_t>(sq(c.pv_to));
        }
        pv[0] = stale;
        pv[1] = first;
        pv_length = 2;
        settle_move_to_play();
        char text[MOVE_TEXT_SIZE];
        const std::string expected = c.played != nullptr ? c.played : move_to_string(first, text);
        EXPECT_EQ(move_to_string(pv[0], text), expected) << c.pv_from << c.pv_to;
        EXPECT_TRUE(is_legal_here(pv[0]));
        EXPECT_EQ(pv_length, c.played != nullptr && c.table_from == nullptr ? 2 : 1);
    }
}

// With no legal move there is no move to play.
TEST_F(Think, NoMoveWithoutALegalMove) {
    setup("7k/8/8/8/8/8/5q2/6rK w");
    set_clock(TC_FIXED_DEPTH, 0, 0, 3, 0);
    run_think();
    EXPECT_EQ(pv_length, 0);
}

// After iteration 60 an endless search waits for the command that ends it
// instead of searching the last iteration again and again.
TEST_F(Think, EndlessSearchWaitsAfterTheLastIteration) {
    for (int32_t kind = 0; kind < 3; ++kind) {
        setup("k7/8/8/8/8/8/8/K7 w");
        analyze_mode = kind == 0;
        infinite_search = kind == 1;
        ponder_state = kind == 2 ? PONDER_ACTIVE : PONDER_NONE;
        set_clock(TC_INFINITE, 0, 0, 0, 0);
        // Polls without a node searched in between come from the wait.
        uint64_t last_nodes = ~uint64_t{0};
        int32_t idle_polls = 0;
        poll_action = [&] {
            if (nodes == last_nodes && ++idle_polls == 3) {
                // A ponder search turns into the engine's own and returns.
                if (kind == 2)
                    ponder_state = PONDER_HIT;
                else
                    abort_search = 1;
            }
            last_nodes = nodes;
        };
        const std::string out = run_think();
        const std::vector<int32_t> depths = iteration_lines(out);
        ASSERT_FALSE(depths.empty());
        EXPECT_EQ(depths.back(), MAX_ITERATIONS) << kind;
        EXPECT_EQ(depths.size(), static_cast<size_t>(MAX_ITERATIONS)) << kind;
        EXPECT_EQ(idle_polls, 3) << kind;
        EXPECT_TRUE(is_legal_here(pv[0]));
        analyze_mode = infinite_search = 0;
        ponder_state = PONDER_NONE;
    }
}

// A ponder search ignores the clock until the predicted move is played, and
// counts the time from its own start after that.
TEST_F(Think, PonderHitTurnsToATimedSearch) {
    for (int32_t hit = 0; hit < 2; ++hit) {
        setup(MIDDLEGAME_FEN);
        tt_clear();
        set_clock(TC_FIXED_TIME, 0, 1000, 0, 0);
        ponder_state = PONDER_ACTIVE;
        fake_clock_ms = 50000;
        polls_seen = 0;
        poll_action = [&] {
            if (iteration_depth < 2) return;
            if (polls_seen == 1 || fake_clock_ms == 50000) {
                fake_clock_ms = 60000;  // ten seconds pass
                if (hit) ponder_state = PONDER_HIT;
            } else if (!hit && polls_seen >= 3) {
                // The opponent played another move.
                abort_search = 1;
                ponder_state = PONDER_NONE;
            }
        };
        run_think();
        EXPECT_EQ(abort_search, 1);
        EXPECT_EQ(ponder_state, hit ? PONDER_HIT : PONDER_NONE);
        EXPECT_TRUE(is_legal_here(pv[0]));
        if (!hit) {
            EXPECT_GE(polls_seen, 3);
        }
        poll_action = nullptr;
        ponder_state = PONDER_NONE;
    }
}

// A result far from the last iteration's score makes older table bounds
// useless for cut-offs: the generation advances, once per iteration, and
// futility gives up its windows.
TEST_F(Think, ScoreJumpAdvancesTheGenerationOnce) {
    setup(MIDDLEGAME_FEN);
    reset_search();
    init_search_margins();
    iteration_depth = 7;
    iteration_score[6] = 0;
    int32_t exact = 0;
    output_of([&] { exact = mtdf_search(0, 2 * PLY_DEPTH); });
    for (int32_t jump = 0; jump < 2; ++jump) {
        tt_clear();
        iteration_score[6] = jump ? exact - 3 * futility_margin[1] : exact;
        for (int32_t k = 1; k <= 3; ++k) {
            fut_low[k] = iteration_score[6] - futility_margin[k];
            fut_high[k] = iteration_score[6] + futility_margin[k];
        }
        generation_bumped = 0;
        const uint8_t before = tt_generation;
        const std::string out = output_of([] { mtdf_search(iteration_score[6], 2 * PLY_DEPTH); });
        EXPECT_EQ(tt_generation, static_cast<uint8_t>(before + jump)) << out;
        EXPECT_EQ(generation_bumped, jump);
        EXPECT_EQ(fut_low[1] == -NO_SCORE && fut_high[3] == NO_SCORE, jump == 1);
        // From iteration 6 on every zero-window result is shown with its bound.
        EXPECT_NE(out.find(" 7    >="), std::string::npos) << out;
    }
}

}  // namespace
