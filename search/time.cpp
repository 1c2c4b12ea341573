#include <algorithm>
#include <cstdio>

#include "board/board.h"
#include "frontend/clock.h"
#include "frontend/protocol_state.h"
#include "search/search.h"

namespace {

// Nodes lines of UCI come about once a second.
constexpr int64_t INFO_INTERVAL_MS = 1000;

// A moves-per-control clock without moves would divide by zero.
int32_t budget_mode(const TimeControl& clock) {
    return clock.mode == TC_MOVES_PER_CONTROL && clock.moves <= 0 ? TC_TIME_INCREMENT : clock.mode;
}

// The budget from a clock of the side to move, plies half-moves into the game.
void budget_from_clock(const TimeControl& clock, int64_t plies) {
    const int64_t time = clock.time_ms;
    const int64_t increment = clock.increment_ms;
    iteration_limit = MAX_ITERATIONS;

    switch (budget_mode(clock)) {
        case TC_FIXED_TIME:
            target_time_ms = hard_limit_ms = time;
            break;
        case TC_TIME_INCREMENT:
            if (increment != 0) {
                target_time_ms = time / 40 + increment / 4;
                hard_limit_ms = std::max(increment - 100, time / 10);
            } else {
                target_time_ms = time / 50;
                hard_limit_ms = time / 12;
            }
            break;
        case TC_MOVES_PER_CONTROL: {
            const int64_t control_plies = 2 * int64_t{clock.moves};
            const int64_t left = uci_mode != 0 ? control_plies : control_plies - plies % control_plies;
            target_time_ms = time / std::min<int64_t>(left, 40);
            hard_limit_ms = left > 2 ? std::min(time / 4, 3 * time / left) : time - 1000;
            break;
        }
        case TC_FIXED_DEPTH:
            // A depth asked for is searched whatever the clock says.
            iteration_limit = std::clamp(clock.depth, 1, MAX_ITERATIONS);
            target_time_ms = hard_limit_ms = NO_TIME_LIMIT_MS;
            return;
        default:
            // The infinite mode keeps the limits of the search before.
            return;
    }
    // However the formulas come out, the search stops with time on the
    // clock, and it plans no more than it may use.
    hard_limit_ms = std::min(hard_limit_ms, time - CLOCK_RESERVE_MS);
    target_time_ms = std::min(target_time_ms, hard_limit_ms);
}

}  // namespace

void set_time_budget() {
    const TimeControl& clock = current_record().clock[side_to_move];
    if constexpr (kRelease043) {
        if (budget_mode(clock) == TC_TIME_INCREMENT && clock.increment_ms != 0)
            std::printf("Playing with increment: %d\n", clock.increment_ms);
    }
    budget_from_clock(clock, game_plies());
}

// The clock commands write every record up to the one after the node being
// searched, so the root holds the clock sent last.
void set_time_budget_at_root() {
    budget_from_clock(position_stack[game_ply - search_ply].clock[root_side()], game_plies() - search_ply);
}

void check_time() {
    // The first iteration always completes.
    if (iteration_depth <= 1) return;
    const int64_t now = get_time_ms();
    const int64_t elapsed = now - search_start_ms;
    // Release 0.4.3 times its nodes lines from the one before, even of an
    // earlier search.
    if constexpr (!kRelease043) {
        if (elapsed < INFO_INTERVAL_MS) last_info_ms = search_start_ms;
    }
    if (uci_mode != 0 && now - last_info_ms > INFO_INTERVAL_MS) {
        last_info_ms = now;
        print_nodes_nps();
    }
    if (search_is_endless()) return;
    if (elapsed > hard_limit_ms || (ponder_state == PONDER_HIT && elapsed > 3 * target_time_ms)) abort_search = 1;
}
