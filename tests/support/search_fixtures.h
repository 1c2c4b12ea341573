// The fixtures of the search tests, shared by the tests of every program and
// those of one release: each starts from a fresh engine and gives it back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/exchange_table.h"
#include "eval/eval.h"
#include "search/control.h"
#include "search/order.h"
#include "search/search.h"
#include "search/think.h"
#include "settings.h"
#include "support/fresh_engine.h"
#include "support/poll_hook.h"
#include "support/positions.h"
#include "support/stdin_pipe.h"

inline constexpr const char* MIDDLEGAME_FEN = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ";
// The same without castling rights, as the tests of release 0.4.3 take it.
inline constexpr const char* MIDDLEGAME_043_FEN = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w";

// The full-width search, with the poll seam armed and stopping nowhere.
class Search : public FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        poll_hook_armed = true;
    }
};

class QuiescenceSearch : public FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        poll_hook_armed = true;
        iteration_depth = 1;
    }
};

// The rules read the position and, besides it, only what a fresh start clears.
class SearchRules : public FreshEngine {
protected:
    // What a test clears between its steps.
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
};

// The iterative deepening with its time control and output, on the real
// clock unless a test sets a fake one.
class Think : public FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        poll_hook_armed = true;
        use_own_book = 0;
        post_mode = 1;
        grain_size = 4;
    }
    static void set_clock(int32_t mode, int32_t moves, int32_t time_ms, int32_t depth, int32_t increment_ms) {
        current_record().clock[side_to_move] = TimeControl{mode, moves, time_ms, depth, increment_ms};
    }
    static std::string run_think() { return output_of(think); }
};
