#include <algorithm>
#include <array>

#include "board/board.h"
#include "board/exchange_table.h"
#include "board/square_tables.h"
#include "eval/attack_bytes.h"
#include "eval/centre.h"
#include "eval/development.h"
#include "eval/endgame.h"
#include "eval/eval.h"
#include "eval/king.h"
#include "eval/pawn_hash.h"
#include "eval/pawns.h"
#include "eval/sides.h"
#include "eval/square_sets.h"
#include "eval/tables.h"
#include "eval/trapped_pieces.h"
#include "settings.h"

namespace {

constexpr int32_t knight_pawn_span[8] = {0, 0, 0, 0, 5, 10, 15, 20};
// By the centre type.
constexpr std::array<int32_t, 6> bishop_pair_bonus =
    kRelease043 ? std::array<int32_t, 6>{40, 30, 0, 10, 30, 20} : std::array<int32_t, 6>{64, 50, 0, 15, 40, 30};

// The special endgames are looked at only below this total material;
// release 0.4.3 looks at them at any material.
constexpr int32_t SPECIAL_ENDGAME_MATERIAL = 3329;
// Non-pawn material of both sides at and above which only the middlegame
// score counts, and at and below which only the endgame score counts.
constexpr int32_t MIDDLEGAME_MATERIAL = 4608;
constexpr int32_t ENDGAME_MATERIAL = 3328;

// The middlegame and the endgame score, both from the side to move's view.
struct PhaseScores {
    int32_t mg;
    int32_t eg;
};

// Base: material and piece-square tables; the endgame score takes the
// endgame king table instead of the kings' middlegame rows.
inline PhaseScores base_scores(const PositionRecord& r, int32_t s) {
    const int32_t wk = king_square(WHITE);
    const int32_t bk = king_square(BLACK);
    const int32_t mg = r.material[0] - r.material[1] + r.pst_sum[0] - r.pst_sum[1];
    return {mg, mg + s * ((king_endgame_pst[wk] - pst[WHITE_KING][wk]) - (king_endgame_pst[bk] - pst[BLACK_KING][bk]))};
}

inline const PawnHashEntry& pawn_entry(const PositionRecord& r) {
    const PawnHashEntry* entry = pawn_hash_probe(r.pawn_key);
    return entry != nullptr ? *entry : *evaluate_pawns();
}

// Knights and pawn span: knights are poor with pawns on both wings; an
// endgame term.
inline int32_t knights_and_pawn_span(const Material& m, const PieceCounts c[2], const PawnHashEntry& pawns) {
    if (c[WHITE].queens != 0 || c[BLACK].queens != 0 || m.pawns[WHITE] + m.pawns[BLACK] == 0 ||
        m.non_pawn[WHITE] + m.non_pawn[BLACK] >= MIDDLEGAME_MATERIAL)
        return 0;
    int32_t span;
    if (m.pawns[WHITE] == 0)
        span = pawns.max_file[BLACK] - pawns.min_file[BLACK];
    else if (m.pawns[BLACK] == 0)
        span = pawns.max_file[WHITE] - pawns.min_file[WHITE];
    else
        span = std::max(pawns.max_file[WHITE], pawns.max_file[BLACK]) -
               std::max(pawns.min_file[WHITE], pawns.min_file[BLACK]);
    const int32_t mover = side_to_move;
    const int32_t other = 1 - mover;
    int32_t v = (c[other].knights - c[mover].knights) * knight_pawn_span[std::clamp(span, 0, 7)];
    if ((v < 0 && c[mover].rooks == 0 && c[mover].bishops == 0) ||
        (v > 0 && c[other].rooks == 0 && c[other].bishops == 0))
        v *= 2;
    return v;
}

// Bishop pair and heavy pieces, for both scores; release 0.4.3 has only the
// bishop pair, without the bonus against no minors.
inline int32_t bishop_pair_and_heavy_pieces(const PieceCounts& own, const PieceCounts& enemy, int32_t centre_type) {
    int32_t v = 0;
    if (own.bishop_colours == BOTH_BISHOPS) v += bishop_pair_bonus[centre_type];
    if constexpr (!kRelease043) {
        if (own.bishop_colours == BOTH_BISHOPS && enemy.knights == 0 && enemy.bishops == 0) v += 20;
        if (own.rooks > 0) v -= (own.queens + 2 * own.rooks) * 8 - 16;
    }
    return v;
}

// Material balance by pawns, a middlegame term release 0.4.3 does not have.
inline int32_t material_balance_by_pawns(const PieceCounts& own, int32_t own_pawns) {
    if constexpr (kRelease043)
        return 0;
    else
        return 16 * own.rooks * (5 - own_pawns) + own.knights * (8 * own_pawns - 40);
}

// King safety (0 or less for each king, white's first) and the pawn
// storms of both sides, white's less black's.
struct KingTerms {
    int32_t shelter;  // middlegame shelter, white's less black's
    int32_t safety[2];
    int32_t storm;
};

// King safety and pawn storms, only with enough material left (in release
// 0.4.3 at any material); the shelter counts in the Normal and Active styles only.
inline KingTerms king_safety_and_pawn_storms(const PositionRecord& r, const Material& m, const PawnHashEntry& pawns) {
    KingTerms k{};
    if (kRelease043 || r.material[0] + r.material[1] > ENDGAME_MATERIAL) {
        if (playing_style == STYLE_NORMAL || playing_style == STYLE_ACTIVE)
            k.shelter = king_shelter_balance(pawns.centre_type);
        eval_weights[WEIGHT_KING_SAFETY] = king_safety_weight(playing_style);
        king_attacks(m.non_pawn, k.safety);
        k.storm = pawn_storm_balance(pawns);
    }
    return k;
}

// Seventh rank: a side's rooks and queens there, with the enemy king on its
// back rank worth more; the middlegame and the endgame term.
inline PhaseScores seventh_rank(int32_t side, const PieceCounts& own) {
    const int32_t n = own.seventh_rank;
    if (n <= 1) return {0, 0};
    const bool king_on_back_rank = relative_rank(1 - side, king_square(1 - side)) == 0;
    return {8 * n + (n > 2 ? n * n : 0) + (king_on_back_rank ? 6 * n : 0), 4 * n + (king_on_back_rank ? 15 * n : 0)};
}

// The terms that the composite sums weigh besides the piece counts and the
// king terms, each white's less black's but for the passed pawns.
struct CompositeTerms {
    int32_t centre;
    int32_t structure;
    int32_t develop;
    PassedPawnScore passed[2];
};

// Composite terms: the weighted sums of mobility, king safety, pawn storm,
// centre, development, pawn structure, bad bishops and passed pawns.
inline void add_composite_terms(PhaseScores& t, const CompositeTerms& x, const KingTerms& k, const PieceCounts c[2],
                                int32_t s) {
    const int32_t* w = eval_weights;
    const int32_t mobility = c[WHITE].mobility - c[BLACK].mobility;
    const int32_t king = k.safety[WHITE] - k.safety[BLACK];
    const int32_t bad_bishops = c[BLACK].bad_bishops - c[WHITE].bad_bishops;
    t.mg += s * (x.centre * w[WEIGHT_CENTRE] + x.structure * w[WEIGHT_PAWN_STRUCTURE] + king * w[WEIGHT_KING_SAFETY] +
                 mobility * w[WEIGHT_MOBILITY] + k.storm + x.develop * w[WEIGHT_DEVELOPMENT] + bad_bishops +
                 x.passed[WHITE].value / 2 - x.passed[BLACK].value / 2);
    t.eg += s * (x.structure * w[WEIGHT_PAWN_STRUCTURE] + mobility * w[WEIGHT_MOBILITY] +
                 x.develop * w[WEIGHT_DEVELOPMENT] + bad_bishops + x.passed[WHITE].value - x.passed[BLACK].value);
    if constexpr (kRelease043) {
        // Shifted from the side to move's view, so that the rounding does
        // not depend on the colour.
        t.eg += floor_div_pow2(s * x.centre * w[WEIGHT_CENTRE], 2) +
                floor_div_pow2(s * king * w[WEIGHT_KING_SAFETY], 3);
    } else {
        t.eg += s * (king * w[WEIGHT_KING_SAFETY] / 8);
    }
}

// Phase blend by the non-pawn material npm.
inline int32_t phase_blend(const PhaseScores& t, int32_t npm) {
    if (npm >= MIDDLEGAME_MATERIAL) return t.mg;
    if (npm <= ENDGAME_MATERIAL) return t.eg;
    return (npm - ENDGAME_MATERIAL) * t.mg / 1280 + (MIDDLEGAME_MATERIAL - npm) * t.eg / 1280;
}

// Scaling of endings that are hard to win, for the side that is ahead.
inline int32_t scale_hard_endings(int32_t score, const HardEndings& h, int32_t s) {
    const bool white_ahead = s * score > 0;
    const bool black_ahead = s * score < 0;
    const auto shrink = [](int32_t v, int32_t shift) { return v < 0 ? -(-v >> shift) : v >> shift; };
    if (h.scale[WHITE] != 0 && white_ahead)
        score = shrink(score, h.scale[WHITE]);
    else if (h.scale[BLACK] != 0 && black_ahead)
        score = shrink(score, h.scale[BLACK]);
    if ((h.cannot_win[WHITE] && white_ahead) || (h.cannot_win[BLACK] && black_ahead)) score = 0;
    return score;
}

int32_t store_eval(int32_t ply, int32_t score) {
    eval_at_ply[ply] = score;
    return score;
}

}  // namespace

int32_t evaluate() {
    // The game loop's own moves count plies too; the records stay in range.
    const int32_t ply = static_cast<uint32_t>(search_ply) < static_cast<uint32_t>(MAX_PLY) ? search_ply : MAX_PLY - 1;
    const PositionRecord& r = current_record();
    const int32_t s = side_to_move == WHITE ? 1 : -1;

    PhaseScores t = base_scores(r, s);
    base_score_at_ply[ply] = t.mg;
    const PawnHashEntry& pawns = pawn_entry(r);

    // Attack bytes and piece counts, rebuilt in full every time.
    const MenSets men = read_men_sets();
    const PieceCounts c[2] = {attacks_and_counts<WHITE>(men, pawns), attacks_and_counts<BLACK>(men, pawns)};
    note_attack_bytes_built();
    attacked_men[WHITE] = men.by_side[WHITE] & c[BLACK].attacked;
    attacked_men[BLACK] = men.by_side[BLACK] & c[WHITE].attacked;
    t.mg += s * (c[WHITE].rooks_near_king - c[BLACK].rooks_near_king);
    // Release 0.4.3 has no separate threat finder: the evaluation fills the
    // record's threat slots from the bytes it has just built.
    if constexpr (kRelease043) find_threatened_pieces();

    const Material m = material_by_colour(r);
    HardEndings hard{};
    if (kRelease043 || r.material[0] + r.material[1] < SPECIAL_ENDGAME_MATERIAL) {
        int32_t score = 0;
        if (special_endgame_score(r, m, c, pawns, s, score)) return store_eval(ply, score);
        hard = hard_endings(m, c);
    }

    t.eg += knights_and_pawn_span(m, c, pawns);
    const int32_t npm = m.non_pawn[WHITE] + m.non_pawn[BLACK];

    const int32_t centre_type = pawns.centre_type;
    const int32_t pieces = bishop_pair_and_heavy_pieces(c[WHITE], c[BLACK], centre_type) -
                           bishop_pair_and_heavy_pieces(c[BLACK], c[WHITE], centre_type);
    const int32_t balance =
        material_balance_by_pawns(c[WHITE], m.pawns[WHITE]) - material_balance_by_pawns(c[BLACK], m.pawns[BLACK]);
    t.mg += s * (pieces + balance);
    t.eg += s * pieces;

    const KingTerms king = king_safety_and_pawn_storms(r, m, pawns);
    t.mg += s * king.shelter;
    king_safety_at_ply[WHITE][ply] = king.safety[WHITE];
    king_safety_at_ply[BLACK][ply] = king.safety[BLACK];

    // Centre control, pawn structure and passed pawns; release 0.4.3 keeps
    // the passed-pawn sums whole and has no pawn-ending term.
    const int32_t centre = centre_control_balance();
    const int32_t structure = pawn_structure_balance(pawns, c);
    PassedPawnScore passed[2];
    passed_pawn_scores(pawns, c, passed);
    t.eg += s * (passed[WHITE].endgame - passed[BLACK].endgame);
    if constexpr (!kRelease043) {
        for (PassedPawnScore& p : passed) p.value -= p.value / 4;
        if (m.non_pawn[WHITE] == 0 && m.non_pawn[BLACK] == 0) t.eg += eval_pawn_ending();
    }

    // Seventh rank, development, trapped bishops and shut-in rooks.
    const PhaseScores seventh_white = seventh_rank(WHITE, c[WHITE]);
    const PhaseScores seventh_black = seventh_rank(BLACK, c[BLACK]);
    t.mg += s * (seventh_white.mg - seventh_black.mg);
    t.eg += s * (seventh_white.eg - seventh_black.eg);
    const int32_t develop = development_balance(pawns);
    const int32_t trapped = trapped_and_shut_in_balance(pawns);
    t.mg += s * trapped;
    t.eg += s * trapped;

    add_composite_terms(t, {centre, structure, develop, {passed[WHITE], passed[BLACK]}}, king, c, s);
    return store_eval(ply, scale_hard_endings(phase_blend(t, npm), hard, s));
}
