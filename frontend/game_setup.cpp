#include "frontend/game_setup.h"

#include <algorithm>
#include <cstdlib>

#include "board/board.h"
#include "board/fen.h"
#include "book/book.h"
#include "frontend/protocol_state.h"
#include "platform/wall_clock.h"
#include "search/control.h"
#include "search/output_text.h"
#include "search/search.h"
#include "search/think.h"
#include "settings.h"

void start_clocks() {
    position_stack[0].clock[WHITE] = default_time_control;
    position_stack[0].clock[BLACK] = default_time_control;
}

namespace {

// A server charges its lag to the clock, so the engine keeps a reserve that
// it never plans to use. Only a clock that runs down can hold one, and a
// reserve that took most of a short clock would leave too little to play.
void keep_server_reserve() {
    const TimeControl& tc = default_time_control;
    if (tc.mode != TC_TIME_INCREMENT && tc.mode != TC_MOVES_PER_CONTROL) return;
    const bool long_game = tc.time_ms >= 240000;
    const int32_t reserve[2] = {long_game ? 10000 : 5000, long_game ? 15000 : 5000};
    for (const int32_t side : {WHITE, BLACK})
        position_stack[0].clock[side].time_ms = tc.time_ms - std::min(reserve[side], tc.time_ms / 4);
}

}  // namespace

FenResult set_up_game(const char* text) {
    const FenResult result = set_position_from_fen(text);
    position_refused = result != FEN_OK;
    if (result != FEN_OK) return result;
    start_clocks();
    game_over = 0;
    book_miss_count = 0;
    reset_search();
    return FEN_OK;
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
    if (ics_mode) keep_server_reserve();
    pv_san_text[0] = '\0';
}
