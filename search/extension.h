// The extension rules of both releases: release 0.4.8 adds its rules up,
// release 0.4.3 takes the first that applies. What the rules read of the
// node alone (being in check, the mate threat, the fall of king safety, the
// move that led here) is the same for all of its moves, so a node works it
// out once, before its moves; what a move adds is reckoned per move, at the
// time it is searched, since some rules read the attack bytes of the last
// evaluation, which the children before it have left.
#pragma once

#include <algorithm>
#include <cstdint>

#include "board/board.h"
#include "board/exchange_table.h"
#include "board/piece_values.h"
#include "eval/eval.h"
#include "search/node_steps.h"
#include "search/rules.h"

namespace extension_rules {

inline bool own_pawn_on(int32_t square, int32_t pawn) { return board[square] == pawn; }

inline uint8_t own_attacks(int32_t square) {
    return side_to_move == WHITE ? white_attacks[square] : black_attacks[square];
}

// Only pawns are left once this man is taken: the pawn ending deserves a look.
inline int32_t pawn_ending_extension(const Move& m, int32_t best, const PositionRecord& r) {
    const int32_t value = piece_value[m.captured];
    if (value <= 415 || best > 383) return 0;
    if (r.material[0] + r.material[1] - value != 128 * (r.pawns[0] + r.pawns[1])) return 0;
    switch (kind_of(m.captured)) {
        case QUEEN: return 150;
        case ROOK: return 120;
        default: return 90;
    }
}

inline bool is_recapture(const Move& m, const PositionRecord& r) {
    const Move& previous = position_stack[game_ply - 1].move_played;
    const Move& two_back = position_stack[game_ply - 2].move_played;
    // A null move's record keeps stale bytes besides its empty from square.
    if (previous.from == 0 || previous.captured == EMPTY || m.to != previous.to) return false;
    if (r.enemy_threat_sq[0] != m.to || r.enemy_threat_val[1] != 0) return false;
    if (two_back.from != 0 && two_back.to == m.to) return false;
    const int32_t value = piece_value[m.captured];
    return value > 415 && value == piece_value[previous.captured] && (own_attacks(m.to) & ATTACK_COUNT_MASK) == 1;
}

inline int32_t seventh_rank_extension(const Move& m) {
    if (!is_endgame()) return 45;
    const int32_t forward = m.piece == WHITE_PAWN ? 16 : -16;
    const int32_t front = m.to + forward;
    if (board[front] == EMPTY && exchange_table[m.piece][white_attacks[front]][black_attacks[front]] == 0)
        return 60;
    const int32_t behind = -forward;
    if (own_pawn_on(m.to + 1, m.piece) || own_pawn_on(m.to - 1, m.piece) ||
        own_pawn_on(m.to + behind + 1, m.piece) || own_pawn_on(m.to + behind - 1, m.piece))
        return 60;
    return 45;
}

inline int32_t sixth_rank_extension(const Move& m) {
    if (!is_endgame()) return 30;
    const int32_t forward = m.piece == WHITE_PAWN ? 16 : -16;
    const int32_t front = m.to + forward;
    if (own_pawn_on(m.to + 1, m.piece) || own_pawn_on(m.to - 1, m.piece) ||
        own_pawn_on(front + 1, m.piece) || own_pawn_on(front - 1, m.piece))
        return 60;
    if (is_man(board[front]) && colour_of(board[front]) != colour_of(m.piece))
        return kind_of(m.captured) == PAWN ? 10 : 20;
    return 45;
}

inline int32_t king_safety_extension(int32_t b, const PositionRecord& r) {
    if (r.enemy_threat_val[0] > 1) {
        if (b > 127) return 30;
        if (b >= 64) return 20;
        if (b >= 0) return 15;
        return 0;
    }
    if (b > 159) return 45;
    if (b >= 64) return 30;
    if (b >= 0) return 20;
    if (b >= -128) return 15;
    return 0;
}

}  // namespace extension_rules

// What the extension rules read of the node alone.
struct NodeExtension {
    // Release 0.4.8: the terms for being in check, the mate threat and the
    // fall of king safety, summed; release 0.4.3: the extension of every
    // move that neither checks nor pushes a pawn to the 6th or 7th rank.
    int32_t node_terms;
    // Release 0.4.3: 45 when being in check with one evasion or under a
    // mate threat decides before the pawn pushes, else 0.
    int32_t early_rule;
    // Release 0.4.8: the square of the capture that led here, where a move
    // may recapture, else 0, which no move reaches.
    int32_t recapture_square;
};

inline NodeExtension node_extension(int32_t in_check, int32_t evasion_count, int32_t threat) {
    using namespace extension_rules;
    const int32_t p = search_ply;
    NodeExtension x{};
    if constexpr (kRelease043) {
        x.early_rule = (in_check && evasion_count == 1) || threat != 0 ? 45 : 0;
        if (in_check)
            x.node_terms = evasion_count == 2 ? 20 : 0;
        else
            x.node_terms = king_safety_change(p) < KING_SAFETY_DROP ? 30 : 0;
    } else {
        const PositionRecord& r = position_stack[game_ply];
        const int32_t b = base_score_at_ply[p];
        int32_t e = 0;
        if (in_check) {
            if (evasion_count == 1) e += 45;
            if (evasion_count == 2) e += 20;
        }
        if (threat != 0) {
            if (b > 0) e += 45;
            else if (b >= -99) e += 30;
            else if (b >= -199) e += 20;
        }
        if (king_safety_change(p) < KING_SAFETY_DROP) e += king_safety_extension(b, r);
        x.node_terms = e;
        if (game_ply > 1 && p > 1) {
            const Move& previous = position_stack[game_ply - 1].move_played;
            if (previous.from != 0 && previous.captured != EMPTY) x.recapture_square = previous.to;
        }
    }
    return x;
}

// Release 0.4.8: the rules add up to at most a ply, but for the capture
// into a pawn ending. Release 0.4.3: the first rule that applies decides,
// and none gives more than a ply; the best score so far plays no part.
// Every move of a node comes here: it is inlined into the move loop.
[[gnu::always_inline]] inline int32_t extension_of(const NodeExtension& x, const Move& m,
                                                   [[maybe_unused]] int32_t best) {
    using namespace extension_rules;
    if constexpr (kRelease043) {
        if (m.gives_check) return 60;
        if (x.early_rule != 0) return x.early_rule;
        if (is_pawn_push_to_7th(&m)) return 45;
        if (is_pawn_push_to_6th(&m)) return 30;
        return x.node_terms;
    } else {
        const PositionRecord& r = position_stack[game_ply];
        if (const int32_t e = pawn_ending_extension(m, best, r); e != 0) return e;
        int32_t e = (m.gives_check ? 60 : 0) + x.node_terms;
        if (x.recapture_square != 0 && m.to == x.recapture_square && is_recapture(m, r)) e += 45;
        if (is_pawn_push_to_7th(&m)) e += seventh_rank_extension(m);
        if (is_pawn_push_to_6th(&m)) e += sixth_rank_extension(m);
        return std::min(e, 60);
    }
}

// The extension of one move at the current node, as the move loop reckons it.
int32_t move_extension(const Move* move, int32_t best, int32_t in_check, int32_t evasion_count,
                       int32_t threat);
