#include "search/node_steps.h"

#include "frontend/frontend.h"
#include "search/search.h"
#include "search/tt.h"

void poll_in_search() {
    tt_in_poll = 1;
    poll_input();
    tt_in_poll = 0;
    check_time();
    nodes_since_poll = 0;
}

void unwind_to_root() {
    while (search_ply > 0) {
        const Move m = position_stack[game_ply - 1].move_played;
        if (m.from != 0)
            unmake_move(m);
        else
            unmake_null_move();
    }
}

// A null move's record keeps stale bytes besides its empty from square.
const Move* previous_real_move(int32_t g) {
    if (g == 0 || position_stack[g - 1].move_played.from == 0) return nullptr;
    return &position_stack[g - 1].move_played;
}
