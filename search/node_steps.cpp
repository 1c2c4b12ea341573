/*
 * Steps shared by the searches: polling for input, unwinding to the root after an abort, finding
 * the last real move, and quiescence's safe checks and table store.
 */
#include "search/node_steps.h"

#include "eval/eval.h"
#include "frontend/frontend.h"
#include "frontend/seams.h"
#include "search/search.h"
#include "search/tt.h"

void poll_in_search() {
    tt_in_poll = 1;
    poll_seam();
    tt_in_poll = 0;
    // The time check follows the poll, and the counter restarts for the next POLL_NODES nodes.
    check_time();
    nodes_since_poll = 0;
}

void unwind_to_root() {
    while (search_ply > 0) {
        const Move m = position_stack[game_ply - 1].move_played;
        // A zero from square marks a null move, which is taken back its own way.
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

void search_safe_checks(int32_t beta, int32_t depth, int32_t check_ply_limit, const TTSlot* slot, int32_t& best,
                   Move& best_move) {
    generate_checks();
    order_moves(slot);
    while (Move* m = pick_next_move()) {
        // Checks that lose material by static exchange are skipped.
        if (see(m->from, m->to) < 0) continue;
        make_move(*m);
        const int32_t v = -qsearch(1 - beta, depth - PLY_DEPTH, check_ply_limit);
        unmake_move(*m);
        if (v > best) {
            best = v;
            best_move = *m;
        }
        if (best >= beta) break;
    }
}

void store_qsearch_result(int32_t beta, int32_t depth, int32_t best, const Move& best_move) {
    // Below beta only an upper bound is stored, without a move.
    if (best < beta)
        tt_store_upper(depth, best, 0);
    else
        tt_store_lower(depth, pack_move(&best_move), best, 0);
}
