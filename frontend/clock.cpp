#include "frontend/clock.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "board/board.h"
#include "frontend/protocol_state.h"
#include "platform/wall_clock.h"

namespace {

// Remaining time after a charge, kept within the 32 bits of the clock block
// however long the side has taken or however large the increment.
int32_t charged_time(const TimeControl& clock, int64_t elapsed_ms) {
    const int64_t left = int64_t{clock.time_ms} - elapsed_ms + clock.increment_ms;
    return static_cast<int32_t>(std::clamp<int64_t>(left, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void charge_clock(int64_t elapsed_ms) {
    const int32_t g = game_ply;
    if (g < 1) return;
    PositionRecord& r = position_stack[g];
    r.clock[WHITE] = position_stack[g - 1].clock[WHITE];
    r.clock[BLACK] = position_stack[g - 1].clock[BLACK];
    TimeControl& mover = r.clock[1 - side_to_move];
    if (mover.mode != TC_FIXED_TIME) mover.time_ms = charged_time(mover, elapsed_ms);
}

// A search rooted at record 0 (an analysis right after a set-up) has no
// record before its root to carry the clocks from; they stay as they are.
void charge_clock_for_side(int32_t side, int64_t elapsed_ms) {
    const int32_t root = game_ply - search_ply;
    if (root < 0 || root >= POSITION_STACK_SIZE) return;
    PositionRecord& r = position_stack[root];
    if (root > 0) {
        r.clock[WHITE] = position_stack[root - 1].clock[WHITE];
        r.clock[BLACK] = position_stack[root - 1].clock[BLACK];
    }
    r.clock[side].time_ms = charged_time(r.clock[side], elapsed_ms);
}

void charge_move_time() {
    const int64_t now = get_time_ms();
    charge_clock(engine_active == 1 && game_plies() > 1 ? now - last_clock_ms : 0);
    last_clock_ms = now;
}
