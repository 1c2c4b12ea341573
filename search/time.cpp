#include <algorithm>
#include <cstdio>

#include "board/board.h"
#include "frontend/clock.h"
#include "frontend/protocol_state.h"
#include "search/search.h"

namespace {

// Nodes lines of UCI come about once a second.
constexpr int64_t INFO_INTERVAL_MS = 1000;

}  // namespace

void set_time_budget() {
    const TimeControl& clock = current_record().clock[side_to_move];
    const int64_t time = clock.time_ms;
    const int64_t increment = clock.increment_ms;
    iteration_limit = MAX_ITERATIONS;
    int32_t mode = clock.mode;
    // A moves-per-control clock without moves would divide by zero.
    if (mode == TC_MOVES_PER_CONTROL && clock.moves <= 0) mode = TC_TIME_INCREMENT;

    switch (mode) {
        case TC_FIXED_TIME:
            target_time_ms = hard_limit_ms = time;
            break;
        case TC_TIME_INCREMENT:
            if (increment != 0) {
                if constexpr (kRelease043) std::printf("Playing with increment: %d\n", clock.increment_ms);
                target_time_ms = time / 40 + increment / 4;
                hard_limit_ms = std::max(increment - 100, time / 10);
            } else {
                target_time_ms = time / 50;
                hard_limit_ms = time / 12;
            }
            break;
        case TC_MOVES_PER_CONTROL: {
            const int64_t plies = 2 * int64_t{clock.moves};
            const int64_t left = uci_mode != 0 ? plies : plies - game_plies() % plies;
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
