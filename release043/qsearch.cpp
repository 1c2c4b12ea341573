#include <algorithm>

#include "eval/eval.h"
#include "frontend/settings.h"
#include "release043/release043.h"
#include "search/node_steps.h"
#include "search/search.h"

namespace {

// Quiet checks are tried only while the quiescence tree is this small.
constexpr int32_t QSEARCH_CHECK_NODES = 1000;
// Material of both sides, less 64 per pawn, needed for quiet checks.
constexpr int32_t CHECKS_MATERIAL = 2303;
constexpr int32_t CHECKS_CEILING = 576;

}  // namespace

int32_t qsearch(int32_t beta, int32_t depth, int32_t check_ply_limit) {
    const int32_t p = search_ply;
    const int32_t g = game_ply;
    const int32_t us = side_to_move;
    const PositionRecord& r = position_stack[g];

    ++nodes;
    ++qsearch_nodes;

    if (p - MATE_SCORE > beta) return p - MATE_SCORE;

    TTSlot* const slot = tt_probe_key(r.hash_key);
    if (slot != nullptr) {
        if (slot->lower_depth >= depth && slot->lower_gen == tt_generation && lower_score_from_tt(slot) >= beta)
            return lower_score_from_tt(slot);
        if (slot->upper_depth >= depth && slot->upper_gen == tt_generation && upper_score_from_tt(slot) < beta)
            return upper_score_from_tt(slot);
    }

    // The generators flag every check but those of under-promotions.
    const bool checked = g > 0 && position_stack[g - 1].move_played.promotion == EMPTY
                             ? position_stack[g - 1].move_played.gives_check != 0
                             : in_check(us) != 0;

    const int32_t stand_pat = evaluate() >> SEARCH_EVAL_SHIFT;
    // The last move left its own king attacked.
    const uint8_t* const our_attacks = us == WHITE ? white_attacks : black_attacks;
    if (our_attacks[king_square(1 - us)] != 0) return MATE_SCORE;

    if (is_drawn_position()) return 0;
    if (p >= MAX_PLY - 1) return stand_pat;
    if (!checked && stand_pat >= beta) return stand_pat;

    int32_t evasion_count = 0;
    if (checked) {
        generate_evasions();
        evasion_count = static_cast<int32_t>(move_list_start[p + 1] - move_list_start[p]);
        if (evasion_count == 0) return p - MATE_SCORE;
    } else {
        generate_captures();
    }

    int32_t best = checked ? -NO_SCORE : stand_pat;
    Move best_move{};
    order_moves(slot);
    const int32_t margin = (eval_at_ply[p] - base_score_at_ply[p] + 64) >> 1;
    const int32_t child_limit = evasion_count == 1 ? check_ply_limit + 2 : check_ply_limit;

    bool cut = false;
    while (Move* m = pick_next_move()) {
        if (kind_of(m->captured) == WHITE_KING) return NO_SCORE - p;  // the last move was illegal
        // In check every evasion is searched, also after a check the
        // generators left unflagged.
        const bool hopeless = !checked && m->promotion == EMPTY && !m->gives_check &&
                              margin + (estimate_move_gain(m) >> 1) < best;
        if (hopeless) continue;
        make_move(*m);
        const int32_t v = -qsearch(1 - beta, depth - PLY_DEPTH, child_limit);
        unmake_move(*m);
        if (v > best) {
            best = v;
            best_move = *m;
        }
        if (best >= beta) {
            cut = true;
            break;
        }
    }

    const int32_t ceiling = std::min(p % 2 == 0 ? fut_high[1] : -fut_low[1], CHECKS_CEILING);
    const int32_t material = r.material[0] + r.material[1] - 64 * (r.pawns[0] + r.pawns[1]);
    if (!cut && !checked && p <= 4 * iteration_depth && p <= check_ply_limit && best < ceiling && qsearch_checks &&
        material > CHECKS_MATERIAL && qsearch_nodes <= QSEARCH_CHECK_NODES) {
        // The children overwrote the attack bytes: they describe this
        // position again while its checks are tried.
        evaluate();
        search_safe_checks(beta, depth, check_ply_limit, slot, best, best_move);
    }

    store_qsearch_result(beta, depth, best, best_move);
    return best;
}
