#include "search/search.h"

#include <algorithm>
#include <array>

#include "board/attack.h"
#include "board/board.h"
#include "board/keys.h"
#include "board/make.h"
#include "board/movegen.h"
#include "board/score.h"
#include "eval/distance.h"
#include "eval/eval.h"
#include "platform/wall_clock.h"
#include "search/control.h"
#include "search/extension.h"
#include "search/node_steps.h"
#include "search/order.h"
#include "search/output.h"
#include "search/qsearch.h"
#include "search/rules.h"
#include "search/think.h"
#include "search/time.h"
#include "search/tt.h"
#include "settings.h"
#include "tablebases/egtb.h"

// One node of the zero-window search, for both releases: `search` walks the
// steps in order, and where release 0.4.3 differs the step says so with
// `if constexpr (kRelease043)`.

namespace {

// Deepest draft, in plies, at which the static cut-off works, by iteration;
// release 0.4.3 goes on to 3 plies from iteration 8, capped by its
// selectivity level.
constexpr std::array<int8_t, 61> static_cut_table = [] {
    std::array<int8_t, 61> t{};
    for (int32_t d = 0; d <= 60; ++d) t[d] = d <= 2 ? 0 : d <= 5 ? 1 : (d <= 7 || !kRelease043) ? 2 : 3;
    return t;
}();

constexpr int32_t TB_PROBE_DEPTH = 4 * PLY_DEPTH;
constexpr int32_t ETC_DEPTH = 4 * PLY_DEPTH;
constexpr int32_t IID_DEPTH = 5 * PLY_DEPTH;
// Internal iterative deepening only where the static score is not this far below beta.
constexpr int32_t IID_MARGIN = 100;
// Futility works below these drafts: rule 3 takes a ply off, rules 2 and 1 prune.
constexpr int32_t FUTILITY_REDUCE_DEPTH = 4 * PLY_DEPTH;
constexpr int32_t FUTILITY_PRUNE_DEPTH_2 = 3 * PLY_DEPTH;
constexpr int32_t FUTILITY_PRUNE_DEPTH_1 = 2 * PLY_DEPTH;
// Below this draft a history reduction is halved.
constexpr int32_t HALF_REDUCTION_DEPTH = 3 * PLY_DEPTH;
constexpr int32_t NULL_MOVE_DEPTH_LIMIT = 4 * PLY_DEPTH;  // the null move may be lowered up to here
constexpr int32_t NULL_MOVE_KING_DANGER = -64;
// A fall of king safety from the ply before by this much or more keeps the
// node from its static cut-off and lowers its null move.
constexpr int32_t KING_SAFETY_SLIP = -20;
constexpr int32_t THREAT_EXTENSION = 30;  // for the moves of a node whose null-move threat repeats
constexpr int64_t CURRMOVE_DELAY_MS = 1000;

// What the steps of one node share.
struct Node {
    int32_t beta;
    int32_t depth;
    int32_t ply;
    int32_t thr[4] = {};        // futility thresholds 1-3
    int32_t threat = 0;         // 0 or TT_MATE_THREAT
    bool checked = false;
    int32_t evasion_count = 0;  // 0 out of check
    bool threat_ext = false;    // the null-move threat repeats the one of two plies up
};

int32_t iteration_index() { return std::clamp(iteration_depth, 0, 60); }

// The root's expected score from the side to move's view, less margin k.
inline void set_futility_thresholds(Node& n) {
    for (int32_t k = 1; k <= 3; ++k)
        n.thr[k] = n.ply % 2 == 0 ? std::max(fut_low[k], mtd_lower - futility_margin[k])
                                  : std::max(-fut_high[k], -mtd_upper - futility_margin[k]);
}

// Release 0.4.3 keeps no per-ply mate-threat flag.
inline void clear_ply_state(int32_t p) {
    if constexpr (!kRelease043) threat_flag[p] = false;
    threat_move[p] = 0;
    move_ext[p] = 0;
    threat_ext_flag[p] = 0;
}

// This node has not evaluated yet: its king safety is the last one recorded
// at this ply. Release 0.4.8 only.
[[maybe_unused]] inline void count_checks(int32_t p) {
    inherit_check_counts(p);
    if (p > 0 && (position_stack[game_ply - 1].move_played.gives_check || king_safety_change(p) < KING_SAFETY_DROP))
        ++check_count[p][1 - side_to_move];
}

inline void count_node(int32_t p) {
    ++nodes;
    ++nodes_since_poll;
    sel_depth = std::max(sel_depth, p);
}

// Reads the input and the clock between nodes.
void poll_in_search() {
    tt_in_poll = 1;
    poll_seam();
    tt_in_poll = 0;
    check_time();
    nodes_since_poll = 0;
}

// The side that has just moved left its king to be taken: release 0.4.8
// sees adjacent kings here and the rest in the attack bytes of the
// evaluation; release 0.4.3 asks the board.
inline bool king_left_en_prise() {
    if constexpr (kRelease043)
        return in_check(1 - side_to_move) != 0;
    else
        return distance(king_square(WHITE), king_square(BLACK)) == 1;
}

// The move that led to record g, or nullptr after a null move or at the
// start of the game; a null move's record keeps stale bytes besides its
// empty from square.
inline const Move* previous_real_move(int32_t g) {
    if (g == 0 || position_stack[g - 1].move_played.from == 0) return nullptr;
    return &position_stack[g - 1].move_played;
}

// With few men, below the root, after a capture or right below the root.
inline bool tablebase_score(int32_t p, int32_t depth, const Move* previous, int32_t& score) {
    if constexpr (kHasTablebases) {
        const PositionRecord& r = current_record();
        if (p > 0 && depth >= TB_PROBE_DEPTH && (p == 1 || (previous != nullptr && previous->captured != EMPTY)) &&
            r.men[0] + r.men[1] <= tb_max_men)
            return egtb_probe(&score) != 0;
    }
    return false;
}

// A quiet node at low draft that stands above beta without help is cut off
// by its static score; release 0.4.3's selectivity level caps the draft.
inline bool static_cut_off_allowed(const Node& n) {
    const int32_t p = n.ply;
    const int32_t g = game_ply;
    int32_t plies = static_cut_table[iteration_index()];
    if constexpr (kRelease043) plies = std::min(plies, selectivity_level);
    const bool extended_into = p > 0 && move_ext[p - 1] != 0;
    const bool checked_two_back = g >= 2 && position_stack[g - 2].move_played.gives_check;
    return n.depth <= PLY_DEPTH * plies && n.threat == 0 && !n.checked && !checked_two_back && !extended_into &&
           mtd_lower < MATE_FOUND && king_safety_change(p) > KING_SAFETY_SLIP;
}

// The reduction, in plies, of the null move at this node; 0 where it does
// not pass. `standing` is the static score less the side's own threat.
// Release 0.4.3 never lowers the reduction and takes no null_ok: a node
// reached by a null move may pass again.
inline int32_t null_move_plies(const Node& n, int32_t null_ok, int32_t standing, const TTSlot* slot,
                               const Move* previous) {
    const int32_t p = n.ply;
    if (n.checked || p == 0) return 0;
    int32_t reduction = null_move_reduction();
    if constexpr (kRelease043) {
        const bool table_forbids = slot != nullptr && slot->upper_value <= -MATE_FOUND;
        return standing > n.beta && !table_forbids ? reduction : 0;
    } else {
        if (!null_ok) return 0;
        if (n.depth <= NULL_MOVE_DEPTH_LIMIT && reduction > 0 &&
            (king_safety_at_ply[side_to_move][p] <= NULL_MOVE_KING_DANGER ||
             king_safety_change(p) <= KING_SAFETY_SLIP ||
             (previous != nullptr && (is_pawn_push_to_7th(previous) || is_pawn_push_to_6th(previous))) ||
             (p > 1 && threat_flag[p - 2])))
            --reduction;
        const int32_t null_depth = n.depth - PLY_DEPTH * reduction - PLY_DEPTH;
        const bool table_forbids = slot != nullptr && slot->upper_value <= -MATE_FOUND &&
                                   slot->upper_depth >= null_depth && slot->upper_value < n.beta;
        return standing >= n.beta && !table_forbids ? reduction : 0;
    }
}

// A null move that failed: the reply that refuted passing, recorded above
// the null move, is the node's threat move; when it repeats the threat of
// two plies up and passing scored below the first threshold, the node's
// moves are extended. Passing into a mate makes a mate threat.
inline void note_null_move_threat(Node& n, int32_t v) {
    const int32_t p = n.ply;
    const int32_t g = game_ply;
    if (bm_extensions) {
        const Move& reply = position_stack[g + 1].move_played;
        // In release 0.4.3 a pass there too leaves stale bytes, not a reply.
        threat_move[p] = !kRelease043 || reply.from != 0 ? pack_move(&reply) : 0;
        if (p >= 2 && null_threat_repeats(threat_move[p], threat_move[p - 2], &position_stack[g - 2].move_played)) {
            if (v < n.thr[1]) {
                n.threat_ext = true;
                threat_ext_flag[p] = 1;
            } else {
                threat_move[p] = 0;
            }
        }
    }
    if (v <= mated_in(1, p)) {
        n.threat = TT_MATE_THREAT;
        if constexpr (!kRelease043) threat_flag[p] = true;
    }
}

// Legal moves at the root, evasions in check, pseudo-legal moves otherwise;
// the evasion count, 0 out of check and at the root.
inline int32_t generate_node_moves(const Node& n) {
    const int32_t p = n.ply;
    if (p == 0) {
        generate_legal_moves();
        root_move_count = static_cast<int32_t>(move_list_start[1] - move_list_start[0]);
        root_moves_searched = 0;
        return 0;
    }
    if (n.checked) {
        generate_evasions();
        return static_cast<int32_t>(move_list_start[p + 1] - move_list_start[p]);
    }
    generate_moves();
    return 0;
}

// Enhanced transposition cut-off: a child already known to fail low for its
// side; bounds of any generation count. Release 0.4.3 reckons the child's
// draft without its extension.
inline bool etc_allowed(const Node& n) { return n.depth >= ETC_DEPTH && n.ply > 0; }

// Every child's bucket is sent for well before the first is read.
inline void etc_prefetch(const Node& n) {
    const uint64_t key = current_record().hash_key;
    for (Move* m = move_list_start[n.ply]; m < move_list_start[n.ply + 1]; ++m)
        tt_prefetch(update_key_for_packed_move(key, pack_move(m)));
}

inline bool etc_cut_off(const Node& n, int32_t& score) {
    [[maybe_unused]] const NodeExtension x = node_extension(n.checked, n.evasion_count, n.threat);
    for (Move* m = move_list_start[n.ply]; m < move_list_start[n.ply + 1]; ++m) {
        int32_t ext = 0;
        if constexpr (!kRelease043) ext = extension_of(x, *m, 0);
        push_packed_move_key(pack_move(m));
        const TTSlot* const child = tt_probe_key(position_stack[game_ply].hash_key);
        pop_packed_move_key();
        if (child != nullptr && child->upper_depth >= ext + n.depth - PLY_DEPTH) {
            const int32_t v = upper_score_from_tt_next_ply(child);
            if (v < 1 - n.beta) {
                score = -v;
                return true;
            }
        }
    }
    return false;
}

// Release 0.4.3 names the root move in its periodic node line instead.
inline void note_root_move(const Move& m) {
    ++root_moves_searched;
    root_current_move = m;
    if constexpr (!kRelease043) {
        if (uci_mode && get_time_ms() - search_start_ms > CURRMOVE_DELAY_MS) print_currmove();
    }
}

// What a move may gain, halved (a fixed halving, not the grain shift), for
// futility; release 0.4.8 adds what the evaluation found beyond material
// and piece squares.
inline int32_t futility_estimate(const Move* m, int32_t p) {
    if constexpr (kRelease043)
        return estimate_move_gain(m) >> 1;
    else
        return (estimate_move_gain(m) + eval_at_ply[p] - base_score_at_ply[p]) >> 1;
}

// Futility for a move whose estimate cannot reach a threshold: rule 3
// takes a ply off its extension ext, rules 2 and 1 prune it.
inline bool futility_prunes(const Node& n, const Move* m, int32_t est, int32_t& ext) {
    const bool quiet = !n.checked && !m->gives_check;
    if (ext == 0 && n.depth < FUTILITY_REDUCE_DEPTH && quiet && est < n.thr[3]) ext = -PLY_DEPTH;
    return (ext <= 0 && n.depth + ext < FUTILITY_PRUNE_DEPTH_2 && quiet && est < n.thr[2]) ||
           (n.depth + ext < FUTILITY_PRUNE_DEPTH_1 && quiet && !is_pawn_push_to_7th(m) && !is_pawn_push_to_6th(m) &&
            n.threat == 0 && !n.threat_ext && est < n.thr[1]);
}

// The child of a move just made. Release 0.4.8 searches a quiet move of
// poor history reduced first, and again one ply less deep, unextended and
// without a null move, where the reduced search fails high; release 0.4.3
// has no history reductions.
inline int32_t search_child(const Node& n, const Move* m, int32_t ext, int32_t count) {
    if constexpr (!kRelease043) {
        int32_t reduction = history_reduction(m);
        if (reduction > 0 && n.depth < HALF_REDUCTION_DEPTH) reduction >>= 1;
        if (count > 2 && reduction > 0) {
            const int32_t v = -search(1 - n.beta, n.depth - PLY_DEPTH * reduction - PLY_DEPTH, 1);
            // An abort has already taken the line back to the root.
            if (abort_search || v < n.beta) return v;
            return -search(1 - n.beta, n.depth - PLY_DEPTH, 0);
        }
    }
    return -search(1 - n.beta, n.depth + ext - PLY_DEPTH, 1);
}

// A quiet move that refutes: release 0.4.8 weighs its history counter by
// the depth; release 0.4.3 adds one. Either way it becomes the killer.
inline void reward_quiet_refutation(const Move& m, int32_t depth) {
    if constexpr (kRelease043) {
        ++history[board_to_64[m.from]][board_to_64[m.to]];
        killer[search_ply] = m;
    } else {
        update_history_killers(&m, depth);
    }
}

}  // namespace

void unwind_to_root() {
    while (search_ply > 0) {
        const Move m = position_stack[game_ply - 1].move_played;
        if (m.from != 0)
            unmake_move(m);
        else
            unmake_null_move();
    }
}

int32_t search(int32_t beta, int32_t depth, int32_t null_ok) {
    const int32_t p = search_ply;
    const PositionRecord& r = current_record();
    Node n{.beta = beta, .depth = depth, .ply = p};
    // No node above the root holds a slot, so a deferred resize is safe here.
    if (p == 0 && tt_resize_pending) tt_allocate();

    set_futility_thresholds(n);
    clear_ply_state(p);
    if constexpr (!kRelease043) count_checks(p);

    if (depth < PLY_DEPTH) {
        qsearch_nodes = 0;
        return qsearch(beta, depth, p + 2);
    }

    count_node(p);
    if (p - MATE_SCORE > beta) return p - MATE_SCORE;
    mate_killer[p + 2].from = 0;

    if (nodes_since_poll >= POLL_NODES) poll_in_search();
    if (abort_search) {
        unwind_to_root();
        return 0;
    }

    if (king_left_en_prise()) return p + MATE_SCORE;
    if (p > 0 && is_drawn_position()) return 0;

    TTSlot* slot = tt_probe_key(r.hash_key);
    int32_t score = 0;
    if (slot != nullptr) {
        if (table_cut_off(slot, beta, depth, score)) return score;
        n.threat = slot->flags & TT_MATE_THREAT;
        if constexpr (!kRelease043) threat_flag[p] = n.threat != 0;
        if (slot->move != 0) prefetch_packed_child_bucket(slot->move);
    }
    // The position after a null move, probed first thing if the node passes,
    // loads while the node evaluates.
    if (p > 0 && (kRelease043 || null_ok)) tt_prefetch(r.hash_key ^ zobrist_side);

    const Move* const previous = previous_real_move(game_ply);
    if constexpr (kRelease043) {
        if (tablebase_score(p, depth, previous, score)) return score;
    }
    // Release 0.4.3's evaluation fills the record's threat slots itself.
    const int32_t static_score = evaluate() >> search_eval_shift();
    if constexpr (!kRelease043) {
        find_threatened_pieces();
        if (enemy_king_attacked()) return p + MATE_SCORE;
        if (tablebase_score(p, depth, previous, score)) return score;
    }

    n.checked = checked_on_entry();
    if (p > MAX_PLY - 2) return static_score;

    const int32_t standing = static_score - (r.own_threat_val[0] << search_pawn_shift());
    if (static_cut_off_allowed(n) && standing > beta) return static_score;

    if (const int32_t reduction = null_move_plies(n, null_ok, standing, slot, previous); reduction > 0) {
        make_null_move();
        tt_prefetch(current_record().hash_key);
        const int32_t v = -search(1 - beta, depth - PLY_DEPTH * reduction - PLY_DEPTH, 0);
        if (abort_search) return 0;
        unmake_null_move();
        if (v >= beta) return v;
        note_null_move_threat(n, v);
    }

    if (iid_enabled && slot == nullptr && static_score > beta - IID_MARGIN && depth >= IID_DEPTH) {
        search(beta, depth - PLY_DEPTH, 0);
        if (abort_search) return 0;
        slot = tt_probe_key(r.hash_key);
    }

    n.evasion_count = generate_node_moves(n);
    if (p > 0 && n.checked && n.evasion_count == 0) return p - MATE_SCORE;
    // Ordering the moves neither reads nor writes what the cut-off does, and
    // gives the children's buckets time to arrive. Release 0.4.3 orders
    // after the cut-off: its ordering reports large history counters.
    const bool etc = etc_allowed(n);
    if (etc) etc_prefetch(n);
    if constexpr (kRelease043)
        if (etc && etc_cut_off(n, score)) return score;
    order_moves(slot);
    if constexpr (!kRelease043)
        if (etc && etc_cut_off(n, score)) return score;
    prefetch_next_child_bucket();
    int32_t best = -NO_SCORE;
    Move best_move{};
    int32_t count = 0;
    // The children leave this ply's material, threat flags and evaluation
    // as they found them: the rules read them once for all moves.
    const NodeExtension extension = node_extension(n.checked, n.evasion_count, n.threat);
    const bool futility = futility_allowed() != 0;

    while (Move* m = pick_next_move()) {
        if (p == 0) note_root_move(*m);

        int32_t ext = extension_of(extension, *m, best);
        if (n.threat_ext) ext += THREAT_EXTENSION;
        move_ext[p] = ext;

        if (futility) {
            const int32_t est = futility_estimate(m, p);
            if (futility_prunes(n, m, est, ext)) {
                if (est > best) {
                    best = est;
                    best_move = *m;
                }
                ++count;
                continue;
            }
        }

        // The next move's bucket loads while this move's child is searched.
        prefetch_next_child_bucket();
        make_move(*m);
        prefetch_child_entries();
        const int32_t v = search_child(n, m, ext, count);
        if (abort_search) return 0;
        unmake_move(*m);

        if (v > p - MATE_SCORE) ++count;  // the move was legal
        if (v > best) {
            best = v;
            best_move = *m;
        }
        if (v >= beta) {
            if (best_move.captured == EMPTY) reward_quiet_refutation(best_move, depth);
            if (best == mate_in(1, p)) mate_killer[p] = best_move;
            break;
        }
    }

    if (count == 0 && !n.checked) return 0;  // stalemate
    store_result(beta, depth, best, best_move, n.threat);
    return best;
}
