// The fixtures of the search tests, shared by the tests of every program and
// those of one release: each starts from a cleared search state and gives
// back the settings its tests change.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/movegen.h"
#include "eval/eval.h"
#include "frontend/frontend.h"
#include "frontend/settings.h"
#include "search/search.h"
#include "search/tt.h"
#include "support/batch_hooks.h"
#include "support/poll_hook.h"
#include "support/positions.h"
#include "support/stdin_pipe.h"

inline constexpr const char* MIDDLEGAME_FEN = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ";
// The same without castling rights, as the tests of release 0.4.3 take it.
inline constexpr const char* MIDDLEGAME_043_FEN = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w";

// The full-width search, with the poll seam armed and stopping nowhere.
class Search : public testing::Test {
protected:
    void SetUp() override {
        poll_hook_armed = true;
        polls_until_abort = 0;
        polls_seen = 0;
        saved_selectivity = selectivity_level;
        saved_bm = bm_extensions;
        saved_iid = iid_enabled;
        tt_clear();
        reset_search();
        mtd_lower = -NO_SCORE;
        mtd_upper = NO_SCORE;
        for (int32_t k = 1; k <= 3; ++k) {
            fut_low[k] = -NO_SCORE;
            fut_high[k] = NO_SCORE;
        }
        std::memset(killer, 0, sizeof killer);
        std::memset(mate_killer, 0, sizeof mate_killer);
        std::memset(move_ext, 0, sizeof move_ext);
        std::memset(threat_move, 0, sizeof threat_move);
        std::memset(king_safety_at_ply, 0, sizeof king_safety_at_ply);
        // Lines made by hand below the root start their lists where the
        // root's would be.
        for (Move*& start : move_list_start) start = move_stack;
    }
    void TearDown() override {
        selectivity_level = saved_selectivity;
        bm_extensions = saved_bm;
        iid_enabled = saved_iid;
        for (Move*& start : move_list_start) start = move_stack;
        poll_hook_armed = false;
        abort_search = 0;
        iteration_depth = 0;
        search_ply = 0;
    }

    int32_t saved_selectivity = 0, saved_bm = 0, saved_iid = 0;
};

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

// Clears what the rules read besides the position, and restores the settings.
class SearchRules : public testing::Test {
protected:
    void SetUp() override {
        saved_selectivity = selectivity_level;
        saved_null = null_reduction;
        saved_null_low = null_reduction_low;
        clear_ply_state();
    }
    void TearDown() override {
        selectivity_level = saved_selectivity;
        null_reduction = saved_null;
        null_reduction_low = saved_null_low;
        clear_ply_state();
        search_ply = 0;
        nodes = 0;
    }
    static void clear_ply_state() {
        std::memset(move_ext, 0, sizeof move_ext);
        std::memset(threat_flag, 0, sizeof threat_flag);
        std::memset(threat_ext_flag, 0, sizeof threat_ext_flag);
        std::memset(history, 0, sizeof history);
        std::memset(base_score_at_ply, 0, sizeof base_score_at_ply);
        std::memset(king_safety_at_ply, 0, sizeof king_safety_at_ply);
        std::memset(white_attacks, 0, sizeof white_attacks);
        std::memset(black_attacks, 0, sizeof black_attacks);
    }
    static void no_threats() {
        PositionRecord& r = current_record();
        std::memset(r.enemy_threat_sq, 0, sizeof r.enemy_threat_sq);
        std::memset(r.enemy_threat_val, 0, sizeof r.enemy_threat_val);
    }

    int32_t saved_selectivity = 0, saved_null = 0, saved_null_low = 0;
};

// The iterative deepening with its time control and output, on the real
// clock unless a test sets a fake one.
class Think : public testing::Test {
protected:
    void SetUp() override {
        poll_hook_armed = true;
        polls_until_abort = 0;
        polls_seen = 0;
        poll_action = nullptr;
        fake_clock_ms = -1;
        xboard_mode = uci_mode = analyze_mode = infinite_search = test_mode = 0;
        ponder_state = PONDER_NONE;
        use_own_book = 0;
        post_mode = 1;
        grain_size = 4;
        tt_clear();
    }
    void TearDown() override {
        poll_action = nullptr;
        poll_hook_armed = false;
        fake_clock_ms = -1;
        analyze_mode = infinite_search = test_mode = uci_mode = 0;
        ponder_state = PONDER_NONE;
        abort_search = 0;
        iteration_depth = 0;
        target_time_ms = hard_limit_ms = NO_TIME_LIMIT_MS;
        iteration_limit = MAX_ITERATIONS;
        pv_length = 0;
        setup("4k3/8/8/8/8/8/8/4K3 w");
    }
    static void set_clock(int32_t mode, int32_t moves, int32_t time_ms, int32_t depth, int32_t increment_ms) {
        current_record().clock[side_to_move] = TimeControl{mode, moves, time_ms, depth, increment_ms};
    }
    static std::string run_think() { return output_of(think); }
};
