// Helpers of the search tests of both releases: what a search must leave
// as it found it, and the iterative deepening in miniature.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/control.h"
#include "search/search.h"
#include "search/think.h"
#include "search/tt.h"
#include "support/position_snapshot.h"

// Everything a search must leave as it found it: it writes the root's
// threat slots, and keeps the men of each piece list but not their order.
inline PositionSnapshot search_snapshot() {
    return PositionSnapshot::take({.list_order = true, .threat_slots = true});
}

// MTD(f) at one depth as the driver runs it, without its clock, output and
// generation bumps, so a test sees the search alone.
inline int32_t mtdf(int32_t guess, int32_t depth) {
    mtd_lower = -NO_SCORE;
    mtd_upper = NO_SCORE;
    int32_t beta = guess;
    for (int32_t step = 0; step < 400 && mtd_lower < mtd_upper; ++step) {
        const int32_t v = search(beta, depth, 1);
        if (abort_search) return v;
        if (v >= beta)
            mtd_lower = v;
        else
            mtd_upper = v;
        beta = v == mtd_lower ? v + 1 : v;
    }
    return mtd_lower;
}

struct SearchResult {
    int32_t score;
    Move move;  // the root's table move
};

inline SearchResult search_to(int32_t plies) {
    reset_search();
    int32_t guess = 0;
    for (int32_t d = 1; d <= plies; ++d) {
        iteration_depth = d;
        guess = mtdf(guess, PLY_DEPTH * d);
    }
    const TTSlot* root = tt_probe_key(current_record().hash_key);
    return {guess, root != nullptr ? unpack_move(root->move) : Move{}};
}
