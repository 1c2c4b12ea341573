#include <algorithm>
#include <array>

#include "eval/eval.h"
#include "frontend/settings.h"
#include "search/node_steps.h"
#include "search/search.h"

namespace {

// Deepest ply at which quiet checks are still tried, by iteration; none in
// the last iteration.
constexpr std::array<int8_t, 61> check_ply_table = [] {
    constexpr int8_t first[14] = {16, 16, 18, 22, 24, 26, 28, 30, 32, 36, 40, 44, 48, 52};
    std::array<int8_t, 61> t{};
    for (int32_t d = 0; d < 60; ++d) t[d] = d < 14 ? first[d] : 56;
    t[60] = 0;
    return t;
}();

constexpr int32_t QSEARCH_CHECK_NODES = 500;
constexpr int32_t CHECKS_MATERIAL = 2495;  // non-pawn material of both sides needed for checks

bool previous_move_was_null(int32_t g) { return g > 0 && position_stack[g - 1].move_played.from == 0; }

bool previous_move_promoted(int32_t g) {
    return g > 0 && position_stack[g - 1].move_played.from != 0 && position_stack[g - 1].move_played.promotion != EMPTY;
}

}  // namespace

int32_t qsearch(int32_t beta, int32_t depth, int32_t check_ply_limit) {
    const int32_t p = search_ply;
    const int32_t g = game_ply;
    const int32_t us = side_to_move;
    PositionRecord& r = position_stack[g];

    ++nodes;
    ++qsearch_nodes;
    for (int32_t c = 0; c < 2; ++c) check_count[p][c] = p > 0 ? check_count[p - 1][c] : 0;

    // This node has not evaluated yet: the king safety read here is the last
    // one recorded at this ply.
    TTSlot* const slot = tt_probe_key(r.hash_key);
    if (slot != nullptr) {
        const bool quiet_line = check_count[p][us] <= 1 && !previous_move_was_null(g) &&
                                king_safety_at_ply[1 - us][p] >= -39;
        if (slot->lower_gen == tt_generation &&
            (slot->lower_depth >= depth || p > check_ply_limit || quiet_line)) {
            const int32_t v = lower_score_from_tt(slot);
            if (v >= beta) return v;
        }
        if (slot->upper_gen == tt_generation && (slot->upper_depth >= depth || p > check_ply_limit)) {
            const int32_t v = upper_score_from_tt(slot);
            if (v < beta) return v;
        }
    }

    const int32_t stand_pat = evaluate() >> grain_shift;
    const uint8_t* const their_attacks = us == WHITE ? black_attacks : white_attacks;
    const bool checked = their_attacks[king_square(us)] != 0;

    if (is_drawn_position()) return 0;
    if (p >= MAX_PLY - 1) return stand_pat;

    if (!checked) {
        if (stand_pat >= beta) return stand_pat;
        find_threatened_pieces();
        const int32_t v = stand_pat + (r.enemy_threat_val[0] << pawn_score_shift) -
                          (r.own_threat_val[0] << pawn_score_shift);
        if (v > beta + 128) return v;
    }

    const int32_t ply_limit = std::min<int32_t>(check_ply_table[std::clamp(iteration_depth, 0, 60)], check_ply_limit);
    const int32_t non_pawn_material = r.material[0] + r.material[1] - 128 * (r.pawns[0] + r.pawns[1]);
    const bool search_checks =
        p <= ply_limit &&
        (check_count[p][us] > 1 || previous_move_was_null(g) || king_safety_at_ply[1 - us][p] <= -40) &&
        !checked && qsearch_checks && non_pawn_material > CHECKS_MATERIAL &&
        qsearch_nodes <= QSEARCH_CHECK_NODES;

    int32_t evasion_count = 0;
    if (checked) {
        find_threatened_pieces();
        generate_evasions();
        evasion_count = static_cast<int32_t>(move_list_start[p + 1] - move_list_start[p]);
        if (evasion_count == 0) return p - MATE_SCORE;
    } else {
        generate_captures();
    }

    int32_t best = checked ? -NO_SCORE : stand_pat;
    Move best_move{};
    order_moves(slot);
    const int32_t margin = (eval_at_ply[p] - base_score_at_ply[p] + 50) >> 1;
    const int32_t child_limit = checked && evasion_count == 1 ? check_ply_limit + 2 : check_ply_limit;
    const bool after_promotion = previous_move_promoted(g);

    while (Move* m = pick_next_move()) {
        if (kind_of(m->captured) == WHITE_KING) return NO_SCORE - p;  // the last move was illegal
        const int32_t gain = estimate_move_gain(m) >> 1;
        const bool searched = checked || after_promotion || r.material[0] <= 0 || m->promotion != EMPTY ||
                              margin + gain >= best || (search_checks && move_gives_check(m));
        if (!searched) continue;
        make_move(*m);
        const int32_t v = -qsearch(1 - beta, depth - PLY_DEPTH, child_limit);
        unmake_move(*m);
        if (v > best) {
            best = v;
            best_move = *m;
        }
        if (best >= beta) break;
    }

    if (best < beta) {
        const int32_t ceiling = p % 2 == 0 ? fut_high[1] : -fut_low[1];
        if (search_checks && best < std::min(ceiling, 624))
            search_safe_checks(beta, depth, check_ply_limit, slot, best, best_move);
    }

    store_qsearch_result(beta, depth, best, best_move);
    return best;
}
