#include "search/qsearch.h"

#include <algorithm>
#include <array>

#include "board/attack.h"
#include "board/board.h"
#include "board/make.h"
#include "board/movegen.h"
#include "board/score.h"
#include "eval/eval.h"
#include "search/node_steps.h"
#include "search/order.h"
#include "search/rules.h"
#include "search/search.h"
#include "search/think.h"
#include "search/tt.h"
#include "settings.h"

// One node of the quiescence search, for both releases: where release 0.4.3
// differs the step says so with `if constexpr (kRelease043)`.

namespace {

// Deepest ply at which quiet checks are still tried, by iteration; none in
// the last iteration. Release 0.4.3 goes to four plies per iteration.
constexpr std::array<int8_t, 61> check_ply_table = [] {
    constexpr int8_t first[14] = {16, 16, 18, 22, 24, 26, 28, 30, 32, 36, 40, 44, 48, 52};
    std::array<int8_t, 61> t{};
    for (int32_t d = 0; d < 60; ++d) t[d] = d < 14 ? first[d] : 56;
    t[60] = 0;
    return t;
}();

// Quiet checks are tried only while the quiescence tree is this small, and
// only while the material of both sides, less so much per pawn, exceeds
// CHECKS_MATERIAL; for release 0.4.8 that is the non-pawn material.
constexpr int32_t QSEARCH_CHECK_NODES = kRelease043 ? 1000 : 500;
constexpr int32_t CHECKS_PAWN_DISCOUNT = kRelease043 ? 64 : 128;
constexpr int32_t CHECKS_MATERIAL = kRelease043 ? 2303 : 2495;
// Nor once the score stands this high.
constexpr int32_t CHECKS_CEILING = kRelease043 ? 576 : 624;
// Added to what the evaluation found beyond material and piece squares, for
// delta pruning.
constexpr int32_t DELTA_MARGIN = kRelease043 ? 64 : 50;
// Release 0.4.8 stands pat above beta by this much once the threats are counted.
constexpr int32_t THREAT_STAND_PAT_MARGIN = 128;
// An enemy king safety at or below this makes the line sharp.
constexpr int32_t SHARP_KING_SAFETY = -40;

bool previous_move_was_null(int32_t g) { return g > 0 && position_stack[g - 1].move_played.from == 0; }

bool previous_move_promoted(int32_t g) {
    return g > 0 && position_stack[g - 1].move_played.from != 0 && position_stack[g - 1].move_played.promotion != EMPTY;
}

// Release 0.4.8 takes its table bounds and tries quiet checks by the line:
// the side to move has given checks along it, has just passed, or has the
// enemy king in danger.
inline bool sharp_line() {
    const int32_t p = search_ply;
    const int32_t us = side_to_move;
    return check_count[p][us] > 1 || previous_move_was_null(game_ply) ||
           king_safety_at_ply[1 - us][p] <= SHARP_KING_SAFETY;
}

// Release 0.4.8 also takes a bound of any draft beyond the check ply limit,
// and a lower bound of any draft on a line that is not sharp. Read before
// this node evaluates, the king safety is the last one recorded at this ply.
inline bool qsearch_table_cut_off(const TTSlot* slot, int32_t beta, int32_t depth, int32_t check_ply_limit,
                                  int32_t& score) {
    if constexpr (kRelease043) {
        return table_cut_off(slot, beta, depth, score);
    } else {
        const bool beyond_checks = search_ply > check_ply_limit;
        if (slot->lower_gen == tt_generation && (slot->lower_depth >= depth || beyond_checks || !sharp_line())) {
            score = lower_score_from_tt(slot);
            if (score >= beta) return true;
        }
        if (slot->upper_gen == tt_generation && (slot->upper_depth >= depth || beyond_checks)) {
            score = upper_score_from_tt(slot);
            if (score < beta) return true;
        }
        return false;
    }
}

// The threats of both sides, in search units, added to the stand pat;
// release 0.4.8 only.
[[maybe_unused]] inline int32_t threat_adjusted(int32_t stand_pat) {
    const PositionRecord& r = current_record();
    return stand_pat + (r.enemy_threat_val[0] << search_pawn_shift()) - (r.own_threat_val[0] << search_pawn_shift());
}

// Whether quiet checks are tried at this node, which is not in check: not
// too deep, with enough material and while the quiescence tree is small;
// release 0.4.8 only on a sharp line.
inline bool quiet_checks_allowed(bool checked, int32_t check_ply_limit) {
    const int32_t p = search_ply;
    const PositionRecord& r = current_record();
    const int32_t deepest = kRelease043 ? 4 * iteration_depth : check_ply_table[std::clamp(iteration_depth, 0, 60)];
    const int32_t material = r.material[0] + r.material[1] - CHECKS_PAWN_DISCOUNT * (r.pawns[0] + r.pawns[1]);
    return !checked && p <= check_ply_limit && p <= deepest && (kRelease043 || sharp_line()) && qsearch_checks &&
           material > CHECKS_MATERIAL && qsearch_nodes <= QSEARCH_CHECK_NODES;
}

// Evasions in check, else captures and queen promotions; the evasion count,
// 0 out of check.
inline int32_t generate_quiescence_moves(bool checked) {
    if (!checked) {
        generate_captures();
        return 0;
    }
    generate_evasions();
    return static_cast<int32_t>(move_list_start[search_ply + 1] - move_list_start[search_ply]);
}

// Delta pruning: a move that cannot bring the score up to best is not
// searched. Nothing is pruned in check, where the check may be one the
// generators left unflagged, nor a promotion. Release 0.4.8 spares the
// moves after a promotion, those of a bare king and, when quiet checks are
// tried, the checking ones; release 0.4.3 every move flagged as check.
inline bool delta_prunes(const Move* m, bool checked, int32_t margin, int32_t best, bool checks, bool after_promotion) {
    if (checked || m->promotion != EMPTY) return false;
    const bool hopeless = margin + (estimate_move_gain(m) >> 1) < best;
    if constexpr (kRelease043)
        return hopeless && !m->gives_check;
    else
        return hopeless && !after_promotion && current_record().material[0] > 0 && !(checks && move_gives_check(m));
}

// Searches the move, raising best and best_move; true once best reaches beta.
inline bool search_move(const Move& m, int32_t beta, int32_t depth, int32_t check_ply_limit, int32_t& best,
                        Move& best_move) {
    prefetch_next_child_bucket();
    make_move(m);
    prefetch_child_entries();
    const int32_t v = -qsearch(1 - beta, depth - PLY_DEPTH, check_ply_limit);
    unmake_move(m);
    if (v > best) {
        best = v;
        best_move = m;
    }
    return best >= beta;
}

// The score up to which quiet checks are worth a try, from the side to
// move's view.
inline int32_t checks_ceiling(int32_t p) { return std::min(p % 2 == 0 ? fut_high[1] : -fut_low[1], CHECKS_CEILING); }

// The quiet checks, ordered, and each that loses no material by exchange.
inline void search_safe_checks(int32_t beta, int32_t depth, int32_t check_ply_limit, const TTSlot* slot,
                               int32_t& best, Move& best_move) {
    generate_checks();
    order_moves(slot);
    prefetch_next_child_bucket();
    while (Move* m = pick_next_move()) {
        if (see(m->from, m->to) < 0) continue;
        if (search_move(*m, beta, depth, check_ply_limit, best, best_move)) break;
    }
}

}  // namespace

int32_t qsearch(int32_t beta, int32_t depth, int32_t check_ply_limit) {
    const int32_t p = search_ply;
    const PositionRecord& r = current_record();

    ++nodes;
    ++qsearch_nodes;
    if constexpr (kRelease043) {
        if (p - MATE_SCORE > beta) return p - MATE_SCORE;
    } else {
        inherit_check_counts(p);
    }

    TTSlot* const slot = tt_probe_key(r.hash_key);
    int32_t score = 0;
    if (slot != nullptr && qsearch_table_cut_off(slot, beta, depth, check_ply_limit, score)) return score;
    if (slot != nullptr && slot->move != 0) prefetch_packed_child_bucket(slot->move);

    const int32_t stand_pat = evaluate() >> search_eval_shift();
    const bool checked = kRelease043 ? checked_on_entry() : own_king_attacked();
    // Release 0.4.3 scores a king left to be taken as a mate at the root.
    if constexpr (kRelease043) {
        if (enemy_king_attacked()) return MATE_SCORE;
    }

    if (is_drawn_position()) return 0;
    if (p >= MAX_PLY - 1) return stand_pat;
    if (!checked && stand_pat >= beta) return stand_pat;
    // Release 0.4.3's evaluation fills the record's threat slots itself.
    if constexpr (!kRelease043) {
        find_threatened_pieces();
        if (!checked) {
            const int32_t v = threat_adjusted(stand_pat);
            if (v > beta + THREAT_STAND_PAT_MARGIN) return v;
        }
    }
    // Release 0.4.8 decides on quiet checks before the captures, whose
    // checking ones it then spares from delta pruning; 0.4.3 after them.
    const bool checks_first = !kRelease043 && quiet_checks_allowed(checked, check_ply_limit);

    const int32_t evasion_count = generate_quiescence_moves(checked);
    if (checked && evasion_count == 0) return p - MATE_SCORE;

    int32_t best = checked ? -NO_SCORE : stand_pat;
    Move best_move{};
    order_moves(slot);
    prefetch_next_child_bucket();
    const int32_t margin = (eval_at_ply[p] - base_score_at_ply[p] + DELTA_MARGIN) >> 1;
    const int32_t child_limit = checked && evasion_count == 1 ? check_ply_limit + 2 : check_ply_limit;
    const bool after_promotion = previous_move_promoted(game_ply);

    while (Move* m = pick_next_move()) {
        if (kind_of(m->captured) == KING) return NO_SCORE - p;  // the last move was illegal
        if (delta_prunes(m, checked, margin, best, checks_first, after_promotion)) continue;
        if (search_move(*m, beta, depth, child_limit, best, best_move)) break;
    }

    if (best < beta && best < checks_ceiling(p) &&
        (kRelease043 ? quiet_checks_allowed(checked, check_ply_limit) : checks_first)) {
        // Release 0.4.3's children overwrote the attack bytes: they describe
        // this position again while its checks are tried.
        if constexpr (kRelease043) evaluate();
        search_safe_checks(beta, depth, check_ply_limit, slot, best, best_move);
    }

    store_result(beta, depth, best, best_move, 0);
    return best;
}
