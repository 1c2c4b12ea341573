#include <algorithm>
#include <array>

#include "eval/eval.h"
#include "frontend/frontend.h"
#include "frontend/settings.h"
#include "release043/release043.h"
#include "search/egtb.h"
#include "search/node_steps.h"
#include "search/search.h"

namespace {

// Deepest draft, in plies, at which the static cut-off works, by iteration;
// the selectivity level caps it.
constexpr std::array<int8_t, 61> static_cut_table = [] {
    std::array<int8_t, 61> t{};
    for (int32_t d = 0; d <= 60; ++d) t[d] = d <= 2 ? 0 : d <= 5 ? 1 : d <= 7 ? 2 : 3;
    return t;
}();

constexpr int32_t TB_PROBE_DEPTH = 4 * PLY_DEPTH;
constexpr int32_t ETC_DEPTH = 4 * PLY_DEPTH;
constexpr int32_t IID_DEPTH = 5 * PLY_DEPTH;
// A table bound this low says passing loses to a mate: no null move.
constexpr int32_t NULL_MOVE_MATE_BOUND = -29899;

// A quiet move that refutes: one more for its history counter, and the
// killer of this ply.
void reward_quiet_move(const Move& m, int32_t ply) {
    ++history[board_to_64[m.from]][board_to_64[m.to]];
    killer[ply] = m;
}

}  // namespace

// The null move is governed by its conditions alone, so a node reached by a
// null move may pass again; the shared signature's null_ok is not read.
int32_t search(int32_t beta, int32_t depth, int32_t /*null_ok*/) {
    const int32_t p = search_ply;
    const int32_t g = game_ply;
    const int32_t us = side_to_move;
    // No node above the root holds a slot, so a deferred resize is safe here.
    if (p == 0 && tt_resize_pending) tt_allocate();

    int32_t thr[4] = {};
    for (int32_t k = 1; k <= 3; ++k)
        thr[k] = p % 2 == 0 ? std::max(fut_low[k], mtd_lower - futility_margin[k])
                            : std::max(-fut_high[k], -mtd_upper - futility_margin[k]);

    threat_move[p] = 0;
    move_ext[p] = 0;
    threat_ext_flag[p] = 0;

    if (depth < PLY_DEPTH) {
        qsearch_nodes = 0;
        return qsearch(beta, depth, p + 2);
    }

    ++nodes;
    ++nodes_since_poll;
    sel_depth = std::max(sel_depth, p);

    if (p - MATE_SCORE > beta) return p - MATE_SCORE;
    mate_killer[p + 2].from = 0;

    if (nodes_since_poll >= POLL_NODES) poll_in_search();
    if (abort_search) {
        unwind_to_root();
        return 0;
    }

    // The side that has just moved left its king attacked.
    if (in_check(1 - us)) return p + MATE_SCORE;
    const PositionRecord& r = position_stack[g];
    if (p > 0 && is_drawn_position()) return 0;

    TTSlot* slot = tt_probe_key(r.hash_key);
    int32_t threat = 0;
    if (slot != nullptr) {
        if (slot->lower_depth >= depth && slot->lower_gen == tt_generation && lower_score_from_tt(slot) >= beta)
            return lower_score_from_tt(slot);
        if (slot->upper_depth >= depth && slot->upper_gen == tt_generation && upper_score_from_tt(slot) < beta)
            return upper_score_from_tt(slot);
        threat = slot->flags & TT_MATE_THREAT;
    }

    const Move* const previous = previous_real_move(g);
    if (p > 0 && depth >= TB_PROBE_DEPTH && (p == 1 || (previous != nullptr && previous->captured != EMPTY)) &&
        r.men[0] + r.men[1] <= tb_max_men) {
        int32_t score = 0;
        if (egtb_probe(&score)) return score;
    }

    // The evaluation fills the record's threat slots as well.
    const int32_t static_score = evaluate() >> SEARCH_EVAL_SHIFT;

    // The generators flag every check but those of under-promotions.
    const bool checked = g > 0 && position_stack[g - 1].move_played.promotion == EMPTY
                             ? position_stack[g - 1].move_played.gives_check != 0
                             : in_check(us) != 0;

    if (p > MAX_PLY - 2) return static_score;

    const int32_t own_threat = r.own_threat_val[0] << SEARCH_THREAT_SHIFT;
    // The root has no ply before it: no extension there and no change of king safety.
    const int32_t safety_change = p > 0 ? king_safety_at_ply[us][p] - king_safety_at_ply[us][p - 1] : 0;
    const bool extended_into = p > 0 && move_ext[p - 1] != 0;
    const bool checked_two_back = g >= 2 && position_stack[g - 2].move_played.gives_check;
    const int32_t static_cut_plies =
        std::min<int32_t>(static_cut_table[std::clamp(iteration_depth, 0, 60)], selectivity_level);
    if (depth <= PLY_DEPTH * static_cut_plies && threat == 0 && !checked && !checked_two_back && !extended_into &&
        mtd_lower <= 29899 && safety_change > -20 && static_score - own_threat > beta)
        return static_score;

    int32_t threat_ext = 0;
    const int32_t reduction = null_move_reduction();
    if (reduction > 0 && !checked && p > 0 && static_score - own_threat > beta &&
        (slot == nullptr || slot->upper_value >= NULL_MOVE_MATE_BOUND)) {
        make_null_move();
        const int32_t v = -search(1 - beta, depth - PLY_DEPTH * reduction - PLY_DEPTH, 1);
        if (abort_search) return 0;
        unmake_null_move();
        if (v >= beta) return v;
        if (bm_extensions) {
            // The reply that refuted passing is recorded above the null move;
            // a pass there too leaves stale bytes, not a reply.
            const Move& reply = position_stack[g + 1].move_played;
            threat_move[p] = reply.from != 0 ? pack_move(&reply) : 0;
            if (p >= 2 &&
                null_threat_repeats(threat_move[p], threat_move[p - 2], &position_stack[g - 2].move_played)) {
                if (v < thr[1]) {
                    threat_ext = 1;
                    threat_ext_flag[p] = 1;
                } else {
                    threat_move[p] = 0;
                }
            }
        }
        if (v <= p - (MATE_SCORE - 2)) threat = TT_MATE_THREAT;
    }

    if (iid_enabled && slot == nullptr && static_score > beta - 100 && depth >= IID_DEPTH) {
        search(beta, depth - PLY_DEPTH, 1);
        if (abort_search) return 0;
        slot = tt_probe_key(r.hash_key);
    }

    int32_t evasion_count = 0;
    if (p == 0) {
        generate_legal_moves();
        root_move_count = static_cast<int32_t>(move_list_start[1] - move_list_start[0]);
        root_moves_searched = 0;
    } else if (checked) {
        generate_evasions();
        evasion_count = static_cast<int32_t>(move_list_start[p + 1] - move_list_start[p]);
        if (evasion_count == 0) return p - MATE_SCORE;
    } else {
        generate_moves();
    }

    // Enhanced transposition cut-off: a child already known to fail low for
    // its side; bounds of any generation count.
    if (depth >= ETC_DEPTH && p > 0) {
        for (Move* m = move_list_start[p]; m < move_list_start[p + 1]; ++m) {
            push_packed_move_key(pack_move(m));
            const TTSlot* const child = tt_probe_key(position_stack[game_ply].hash_key);
            pop_packed_move_key();
            if (child != nullptr && child->upper_depth >= depth - PLY_DEPTH) {
                const int32_t v = upper_score_from_tt_next_ply(child);
                if (v < 1 - beta) return -v;
            }
        }
    }

    order_moves(slot);
    int32_t best = -NO_SCORE;
    Move best_move{};
    int32_t count = 0;

    while (Move* m = pick_next_move()) {
        if (p == 0) {
            ++root_moves_searched;
            root_current_move = *m;
        }

        int32_t ext = move_extension(m, best, checked, evasion_count, threat);
        if (threat_ext) ext += 30;
        move_ext[p] = ext;

        if (futility_allowed()) {
            const int32_t est = estimate_move_gain(m) >> 1;
            const bool quiet = !checked && !m->gives_check;
            if (ext == 0 && depth <= 239 && quiet && est < thr[3]) ext = -PLY_DEPTH;
            const bool prune = (ext <= 0 && depth + ext <= 179 && quiet && est < thr[2]) ||
                               (depth + ext <= 119 && quiet && !is_pawn_push_to_7th(m) && !is_pawn_push_to_6th(m) &&
                                threat == 0 && !threat_ext && est < thr[1]);
            if (prune) {
                if (est > best) {
                    best = est;
                    best_move = *m;
                }
                ++count;
                continue;
            }
        }

        make_move(*m);
        const int32_t v = -search(1 - beta, depth + ext - PLY_DEPTH, 1);
        if (abort_search) return 0;
        unmake_move(*m);

        if (v > p - MATE_SCORE) ++count;  // the move was legal
        if (v > best) {
            best = v;
            best_move = *m;
        }
        if (v >= beta) {
            if (best_move.captured == EMPTY) reward_quiet_move(best_move, p);
            if (best == MATE_SCORE - 1 - p) mate_killer[p] = best_move;
            break;
        }
    }

    if (count == 0 && !checked) return 0;  // stalemate
    if (best < beta)
        tt_store_upper(depth, best, threat);
    else
        tt_store_lower(depth, pack_move(&best_move), best, threat);
    return best;
}
