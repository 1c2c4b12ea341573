#include "frontend/game_setup.h"

#include <cstdlib>

#include "board/board.h"
#include "board/fen.h"
#include "frontend/clock.h"
#include "frontend/protocol_state.h"
#include "search/output_text.h"
#include "search/search.h"
#include "settings.h"

void start_clocks() {
    position_stack[0].clock[WHITE] = default_time_control;
    position_stack[0].clock[BLACK] = default_time_control;
}

int32_t set_up_game(const char* text) {
    if (set_position_from_fen(text) != 0) return 1;
    start_clocks();
    game_over = 0;
    book_miss_count = 0;
    reset_search();
    return 0;
}

void new_game() {
    set_up_game(START_POSITION_FEN);
    std::srand(static_cast<unsigned>(get_time_ms()));
    force_mode = 0;
    analyze_mode = 0;
    use_own_book = 1;
    engine_white = 0;
    engine_black = 1;
    post_mode = 1;
    ics_computer = 0;
    iteration_depth = 0;
    engine_active = 1;
    abort_search = 0;
    ponder_state = PONDER_NONE;
    root_score = 0;
    reset_search();
    // A server charges lag to the clock; keep a reserve so the engine never flags.
    if (ics_mode) {
        PositionRecord& r = position_stack[0];
        const int32_t time_ms = default_time_control.time_ms;
        if (time_ms >= 240000) {
            r.clock[WHITE].time_ms = time_ms - 10000;
            r.clock[BLACK].time_ms = time_ms - 15000;
        } else {
            r.clock[WHITE].time_ms = time_ms - 5000;
            r.clock[BLACK].time_ms = time_ms - 5000;
        }
    }
    pv_san_text[0] = '\0';
}
