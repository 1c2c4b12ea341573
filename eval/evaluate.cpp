#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "eval/eval.h"
#include "frontend/settings.h"

namespace {

constexpr int32_t knight_mobility[9] = {0, 0, 0, 1, 2, 3, 4, 4, 4};
constexpr int32_t bishop_mobility[16] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 0};
constexpr int32_t rook_mobility[16] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 0};
constexpr int32_t knight_pawn_span[8] = {0, 0, 0, 0, 5, 10, 15, 20};
// By the centre type.
constexpr std::array<int32_t, 6> bishop_pair_bonus =
    kRelease043 ? std::array<int32_t, 6>{40, 30, 0, 10, 30, 20} : std::array<int32_t, 6>{64, 50, 0, 15, 40, 30};

// The special endgames are looked at only below this total material;
// release 0.4.3 looks at them at any material.
constexpr int32_t SPECIAL_ENDGAME_MATERIAL = 3329;

constexpr int32_t at_most(int32_t value, int32_t limit) { return value < limit ? value : limit; }

// Each attacker adds one to the byte and then sets its kind.
inline void add_attacker(uint8_t* attacks, int32_t square, int32_t kind) {
    attacks[square] = static_cast<uint8_t>((attacks[square] + 1) | kind);
}

// Pawns and kings attack without looking where they are; the frame is
// skipped so that squares off the board always read as not attacked.
inline void add_attacker_on_board(uint8_t* attacks, int32_t square, int32_t kind) {
    if (board[square] != OFF_BOARD) add_attacker(attacks, square, kind);
}

// One side's men: attack bytes, piece counts, mobility and the piece terms
// that come out of the same walk.
template <int32_t Side>
void walk_men(const PawnHashEntry& pawns, PieceCounts& c) {
    constexpr int32_t up = forward(Side);
    constexpr int32_t own_pawn = own_piece(Side, WHITE_PAWN);
    constexpr int32_t own_bishop = own_piece(Side, WHITE_BISHOP);
    constexpr int32_t own_rook = own_piece(Side, WHITE_ROOK);
    constexpr int32_t own_queen = own_piece(Side, WHITE_QUEEN);
    uint8_t* const attacks = Side == WHITE ? white_attacks : black_attacks;
    const int32_t own_files = pawn_files(pawns, Side);
    const int32_t enemy_king_file = file_of(king_square(1 - Side));

    // A square counts for mobility unless it holds an own pawn that cannot advance.
    const auto mobile = [](int32_t t) { return !(board[t] == own_pawn && board[t + up] != EMPTY); };
    const auto forward_diagonal = [](int32_t d) { return Side == WHITE ? d > 0 : d < 0; };

    for (int32_t sq = piece_list[Side][1]; sq != LIST_END; sq = piece_list[sq][1]) {
        switch (kind_of(board[sq])) {
            case WHITE_PAWN:
                add_attacker_on_board(attacks, sq + up - 1, ATTACK_PAWN);
                add_attacker_on_board(attacks, sq + up + 1, ATTACK_PAWN);
                break;
            case WHITE_KNIGHT: {
                ++c.knights;
                int32_t count = 0;
                for (int32_t d : knight_dirs) {
                    const int32_t t = sq + d;
                    if (board[t] == OFF_BOARD) continue;
                    add_attacker(attacks, t, ATTACK_MINOR);
                    if (mobile(t)) ++count;
                }
                c.mobility += knight_mobility[at_most(count, 8)];
                break;
            }
            case WHITE_BISHOP: {
                ++c.bishops;
                const bool light = square_colour[sq] == 0;
                c.bishop_colours |= light ? LIGHT_BISHOP : DARK_BISHOP;
                int32_t count = 0;
                for (int32_t d : bishop_dirs) {
                    int32_t kind = ATTACK_MINOR;
                    for (int32_t t = sq + d; board[t] != OFF_BOARD; t += d) {
                        if (kind != 0 && mobile(t)) ++count;
                        add_attacker(attacks, t, kind);
                        const int32_t code = board[t];
                        if (code == EMPTY || code == own_bishop) continue;
                        if (code == own_queen) {
                            kind = 0;
                            continue;
                        }
                        if (code == own_pawn && forward_diagonal(d)) add_attacker_on_board(attacks, t + d, kind);
                        break;
                    }
                }
                c.mobility += bishop_mobility[at_most(count, 15)];
                const int32_t own_colour_pawns = Side == WHITE
                    ? (light ? pawns.light_pawns_w + 4 * pawns.light_centre_pawns_w
                             : pawns.dark_pawns_w + 4 * pawns.dark_centre_pawns_w)
                    : (light ? pawns.light_pawns_b + 4 * pawns.light_centre_pawns_b
                             : pawns.dark_pawns_b + 4 * pawns.dark_centre_pawns_b);
                if (own_colour_pawns > 14 && pawns.centre_type == 2) c.bad_bishops += std::max(40 - 2 * count, 0);
                break;
            }
            case WHITE_ROOK: {
                ++c.rooks;
                if (relative_rank(Side, sq) >= 6) c.seventh_rank += 2;
                const int32_t file = file_of(sq);
                if ((own_files & (1 << file)) == 0) {
                    c.mobility += 2;
                    if (std::abs(enemy_king_file - file) <= 1) c.rooks_near_king += 20;
                }
                int32_t count = 0;
                for (int32_t d : rook_dirs) {
                    int32_t kind = ATTACK_ROOK;
                    for (int32_t t = sq + d; board[t] != OFF_BOARD; t += d) {
                        if (kind != 0 && mobile(t)) ++count;
                        add_attacker(attacks, t, kind);
                        const int32_t code = board[t];
                        if (code == EMPTY || code == own_rook) continue;
                        if (code == own_queen) {
                            kind = 0;
                            continue;
                        }
                        break;
                    }
                }
                c.mobility += rook_mobility[at_most(count, 15)];
                break;
            }
            case WHITE_QUEEN: {
                ++c.queens;
                if (relative_rank(Side, sq) >= 6) c.seventh_rank += 1;
                for (int32_t i = 0; i < 8; ++i) {
                    const int32_t d = queen_dirs[i];
                    const bool diagonal = i >= 4;
                    const int32_t slider = diagonal ? own_bishop : own_rook;
                    for (int32_t t = sq + d; board[t] != OFF_BOARD; t += d) {
                        add_attacker(attacks, t, ATTACK_QUEEN);
                        const int32_t code = board[t];
                        if (code == EMPTY || code == own_queen || code == slider) continue;
                        if (diagonal && code == own_pawn && forward_diagonal(d))
                            add_attacker_on_board(attacks, t + d, ATTACK_QUEEN);
                        break;
                    }
                }
                break;
            }
            default:  // the king
                for (int32_t d : king_dirs) add_attacker_on_board(attacks, sq + d, ATTACK_KING);
                break;
        }
    }
}

// Material by colour, read from the side-relative pairs of the record.
struct Material {
    int32_t total[2];
    int32_t pawns[2];
    int32_t non_pawn[2];
};

Material material_by_colour(const PositionRecord& r) {
    Material m{};
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t i = side == side_to_move ? 0 : 1;
        m.total[side] = r.material[i];
        m.pawns[side] = r.pawns[i];
        m.non_pawn[side] = r.material[i] - PAWN_VALUE * r.pawns[i];
    }
    return m;
}

// Endings that a bishop and one rook pawn cannot win: the defending king
// sits on or in front of the queening corner of the wrong colour.
bool wrong_rook_pawn_draw(int32_t side, const Material& m, const PieceCounts& c, const PawnHashEntry& pawns) {
    const int32_t enemy = 1 - side;
    if (m.total[enemy] != 0 || c.queens != 0 || c.rooks != 0 || c.knights != 0 || c.bishops == 0 ||
        m.pawns[side] != 1)
        return false;
    const int32_t pawn = passed_pawns(pawns, side)[0];
    const int32_t defender = side_square(side, king_square(enemy));
    const int32_t pawn_seen = side_square(side, pawn);
    const int32_t file = file_of(pawn);
    // The corner's colour from white's side; black's corner has the other colour.
    const bool light_corner = (file == 0) == (side == WHITE);
    const int32_t wrong_bishops = light_corner ? DARK_BISHOP : LIGHT_BISHOP;
    if (c.bishop_colours != wrong_bishops) return false;
    const bool in_front = rank_of(defender) > rank_of(pawn_seen);
    if (file == 0)
        return defender == A8 || defender == B8 || defender == B7 || (file_of(defender) <= 1 && in_front);
    if (file == 7)
        return defender == H8 || defender == G8 || defender == G7 || (file_of(defender) >= 6 && in_front);
    return false;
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
    const int32_t wk = king_square(WHITE);
    const int32_t bk = king_square(BLACK);

    // 1. Material and piece-square tables; the endgame score takes the
    // endgame king table instead of the kings' middlegame rows.
    int32_t mg = r.material[0] - r.material[1] + r.pst_sum[0] - r.pst_sum[1];
    base_score_at_ply[ply] = mg;
    int32_t eg = mg + s * ((king_endgame_pst[wk] - pst[WHITE_KING][wk]) - (king_endgame_pst[bk] - pst[BLACK_KING][bk]));

    // 2. Pawn structure.
    const PawnHashEntry* entry = pawn_hash_probe(r.pawn_key);
    if (entry == nullptr) entry = evaluate_pawns();
    const PawnHashEntry& pawns = *entry;

    // 3. Attack bytes and piece counts, rebuilt in full every time.
    std::memset(white_attacks, 0, sizeof white_attacks);
    std::memset(black_attacks, 0, sizeof black_attacks);
    PieceCounts c[2]{};
    walk_men<WHITE>(pawns, c[WHITE]);
    walk_men<BLACK>(pawns, c[BLACK]);
    mg += s * (c[WHITE].rooks_near_king - c[BLACK].rooks_near_king);
    // Release 0.4.3 has no separate threat finder: the evaluation fills the
    // record's threat slots from the bytes it has just built.
    if constexpr (kRelease043) find_threatened_pieces();

    const Material m = material_by_colour(r);
    int32_t scale[2] = {0, 0};
    bool cannot_win[2] = {false, false};

    // 4. Special endgames.
    if (kRelease043 || r.material[0] + r.material[1] < SPECIAL_ENDGAME_MATERIAL) {
        const int32_t wm = m.total[WHITE];
        const int32_t bm = m.total[BLACK];
        if (wm == PAWN_VALUE && bm == 0) return store_eval(ply, eval_kpk(WHITE));
        if (bm == PAWN_VALUE && wm == 0) return store_eval(ply, eval_kpk(BLACK));
        const int32_t balance = r.material[0] - r.material[1];
        if (bm == 0 && m.non_pawn[WHITE] >= ROOK_VALUE) {
            const PieceCounts& w = c[WHITE];
            return store_eval(ply, s * eval_kxk(BLACK, w.queens, w.rooks, w.bishops, w.knights, m.pawns[WHITE]) + balance);
        }
        if (wm == 0 && m.non_pawn[BLACK] >= ROOK_VALUE) {
            const PieceCounts& b = c[BLACK];
            return store_eval(ply, -s * eval_kxk(WHITE, b.queens, b.rooks, b.bishops, b.knights, m.pawns[BLACK]) + balance);
        }
        if (m.pawns[WHITE] + m.pawns[BLACK] == 0) {
            if (wm == ROOK_VALUE && bm == MINOR_VALUE) return store_eval(ply, eval_krkm(WHITE));
            if (bm == ROOK_VALUE && wm == MINOR_VALUE) return store_eval(ply, eval_krkm(BLACK));
        }
        // Release 0.4.3 knows no rook endings.
        if constexpr (!kRelease043) {
            const bool one_rook_each = c[WHITE].rooks == 1 && c[BLACK].rooks == 1;
            if (one_rook_each && wm == ROOK_VALUE && bm == ROOK_VALUE) return store_eval(ply, 0);
            if (one_rook_each &&
                ((wm == ROOK_AND_PAWN && bm == ROOK_VALUE) || (bm == ROOK_AND_PAWN && wm == ROOK_VALUE)))
                return store_eval(ply, eval_krpkr());
        }
        if (wrong_rook_pawn_draw(WHITE, m, c[WHITE], pawns) || wrong_rook_pawn_draw(BLACK, m, c[BLACK], pawns))
            return store_eval(ply, 0);

        // Release 0.4.3 scales the knight like the bishop.
        const auto rook_and_minor_scale = [](const PieceCounts& own) { return kRelease043 || own.bishops != 0 ? 2 : 4; };
        if (m.pawns[WHITE] == 0 && wm == ROOK_AND_MINOR && m.non_pawn[BLACK] == ROOK_VALUE)
            scale[WHITE] = rook_and_minor_scale(c[WHITE]);
        else if (m.pawns[BLACK] == 0 && bm == ROOK_AND_MINOR && m.non_pawn[WHITE] == ROOK_VALUE)
            scale[BLACK] = rook_and_minor_scale(c[BLACK]);
        if (m.non_pawn[WHITE] == MINOR_VALUE && m.non_pawn[BLACK] == MINOR_VALUE && c[WHITE].bishops != 0 &&
            c[BLACK].bishops != 0 && c[WHITE].bishop_colours != c[BLACK].bishop_colours) {
            scale[WHITE] = 1;
            scale[BLACK] = 1;
        }
        for (int32_t side = 0; side < 2; ++side)
            if (m.non_pawn[side] == MINOR_VALUE && m.pawns[side] == 0 && m.non_pawn[1 - side] == 0)
                cannot_win[side] = true;
    }

    // 5. Knights are poor with pawns on both wings.
    if (c[WHITE].queens == 0 && c[BLACK].queens == 0 && m.pawns[WHITE] + m.pawns[BLACK] > 0 &&
        m.non_pawn[WHITE] + m.non_pawn[BLACK] < MIDDLEGAME_MATERIAL) {
        int32_t span;
        if (m.pawns[WHITE] == 0)
            span = pawns.max_file_b - pawns.min_file_b;
        else if (m.pawns[BLACK] == 0)
            span = pawns.max_file_w - pawns.min_file_w;
        else
            span = std::max(pawns.max_file_w, pawns.max_file_b) - std::max(pawns.min_file_w, pawns.min_file_b);
        const int32_t mover = side_to_move;
        const int32_t other = 1 - mover;
        int32_t v = (c[other].knights - c[mover].knights) * knight_pawn_span[std::clamp(span, 0, 7)];
        if ((v < 0 && c[mover].rooks == 0 && c[mover].bishops == 0) ||
            (v > 0 && c[other].rooks == 0 && c[other].bishops == 0))
            v *= 2;
        eg += v;
    }

    // 6. Non-pawn material of both sides, which sets the phase.
    const int32_t npm = m.non_pawn[WHITE] + m.non_pawn[BLACK];

    // 7-9. Bishop pair, heavy pieces, and material balance by pawns; release
    // 0.4.3 has only the bishop pair, without the bonus against no minors.
    int32_t piece_terms[2] = {0, 0};
    int32_t pawn_balance[2] = {0, 0};
    for (int32_t side = 0; side < 2; ++side) {
        const PieceCounts& own = c[side];
        const PieceCounts& enemy = c[1 - side];
        if (own.bishop_colours == BOTH_BISHOPS) piece_terms[side] += bishop_pair_bonus[pawns.centre_type];
        if constexpr (!kRelease043) {
            if (own.bishop_colours == BOTH_BISHOPS && enemy.knights == 0 && enemy.bishops == 0) piece_terms[side] += 20;
            if (own.rooks > 0) piece_terms[side] -= (own.queens + 2 * own.rooks) * 8 - 16;
            pawn_balance[side] = 16 * own.rooks * (5 - m.pawns[side]) + own.knights * (8 * m.pawns[side] - 40);
        }
    }
    mg += s * (piece_terms[WHITE] - piece_terms[BLACK] + pawn_balance[WHITE] - pawn_balance[BLACK]);
    eg += s * (piece_terms[WHITE] - piece_terms[BLACK]);

    // 10. King safety and pawn storms, only with enough material left (in
    // release 0.4.3 at any material).
    int32_t safety[2] = {0, 0};
    int32_t storm = 0;
    if (kRelease043 || r.material[0] + r.material[1] > ENDGAME_MATERIAL) {
        if (playing_style == STYLE_NORMAL || playing_style == STYLE_ACTIVE)
            mg += s * (king_shelter(WHITE, pawns.centre_type) - king_shelter(BLACK, pawns.centre_type));
        eval_weights[WEIGHT_KING_SAFETY] = king_safety_weight(playing_style);
        safety[WHITE] = king_attack(WHITE, m.non_pawn[BLACK]);
        safety[BLACK] = king_attack(BLACK, m.non_pawn[WHITE]);
        storm = pawn_storm(WHITE, pawns) - pawn_storm(BLACK, pawns);
    }
    king_safety_at_ply[WHITE][ply] = safety[WHITE];
    king_safety_at_ply[BLACK][ply] = safety[BLACK];

    // 11. Centre control, pawn structure and passed pawns.
    const int32_t centre = centre_control(WHITE) - centre_control(BLACK);
    const int32_t structure = pawn_structure_score(WHITE, pawns, c[BLACK]) - pawn_structure_score(BLACK, pawns, c[WHITE]);
    PassedPawnScore passed[2] = {passed_pawn_score(WHITE, pawns, c), passed_pawn_score(BLACK, pawns, c)};
    eg += s * (passed[WHITE].endgame - passed[BLACK].endgame);
    // Release 0.4.3 keeps the passed-pawn sums whole and has no pawn-ending term.
    if constexpr (!kRelease043) {
        for (PassedPawnScore& p : passed) p.value -= p.value / 4;
        if (m.non_pawn[WHITE] == 0 && m.non_pawn[BLACK] == 0) eg += eval_pawn_ending();
    }

    // 12. Seventh rank, development, trapped bishops and shut-in rooks.
    int32_t seventh_mg[2] = {0, 0};
    int32_t seventh_eg[2] = {0, 0};
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t n = c[side].seventh_rank;
        if (n <= 1) continue;
        const bool king_on_back_rank = relative_rank(1 - side, king_square(1 - side)) == 0;
        seventh_mg[side] = 8 * n + (n > 2 ? n * n : 0) + (king_on_back_rank ? 6 * n : 0);
        seventh_eg[side] = 4 * n + (king_on_back_rank ? 15 * n : 0);
    }
    mg += s * (seventh_mg[WHITE] - seventh_mg[BLACK]);
    eg += s * (seventh_eg[WHITE] - seventh_eg[BLACK]);
    const int32_t develop = development(WHITE, pawns) - development(BLACK, pawns);
    const int32_t trapped = trapped_bishops(WHITE) - trapped_bishops(BLACK) + shut_in_rooks(WHITE, pawns) -
                            shut_in_rooks(BLACK, pawns);
    mg += s * trapped;
    eg += s * trapped;

    // 13. Composite terms.
    const int32_t* w = eval_weights;
    const int32_t mobility = c[WHITE].mobility - c[BLACK].mobility;
    const int32_t king = safety[WHITE] - safety[BLACK];
    const int32_t bad_bishops = c[BLACK].bad_bishops - c[WHITE].bad_bishops;
    mg += s * (centre * w[WEIGHT_CENTRE] + structure * w[WEIGHT_PAWN_STRUCTURE] + king * w[WEIGHT_KING_SAFETY] +
               mobility * w[WEIGHT_MOBILITY] + storm + develop * w[WEIGHT_DEVELOPMENT] + bad_bishops +
               passed[WHITE].value / 2 - passed[BLACK].value / 2);
    eg += s * (structure * w[WEIGHT_PAWN_STRUCTURE] + mobility * w[WEIGHT_MOBILITY] + develop * w[WEIGHT_DEVELOPMENT] +
               bad_bishops + passed[WHITE].value - passed[BLACK].value);
    if constexpr (kRelease043) {
        // Shifted from the side to move's view, so that the rounding does
        // not depend on the colour.
        eg += floor_div_pow2(s * centre * w[WEIGHT_CENTRE], 2) + floor_div_pow2(s * king * w[WEIGHT_KING_SAFETY], 3);
    } else {
        eg += s * (king * w[WEIGHT_KING_SAFETY] / 8);
    }

    // 14. Phase blend by the non-pawn material.
    int32_t score;
    if (npm >= MIDDLEGAME_MATERIAL)
        score = mg;
    else if (npm <= ENDGAME_MATERIAL)
        score = eg;
    else
        score = (npm - ENDGAME_MATERIAL) * mg / 1280 + (MIDDLEGAME_MATERIAL - npm) * eg / 1280;

    // 15. Scaling of endings that are hard to win.
    const bool white_ahead = s * score > 0;
    const bool black_ahead = s * score < 0;
    const auto shrink = [](int32_t v, int32_t shift) { return v < 0 ? -(-v >> shift) : v >> shift; };
    if (scale[WHITE] != 0 && white_ahead)
        score = shrink(score, scale[WHITE]);
    else if (scale[BLACK] != 0 && black_ahead)
        score = shrink(score, scale[BLACK]);
    if ((cannot_win[WHITE] && white_ahead) || (cannot_win[BLACK] && black_ahead)) score = 0;

    return store_eval(ply, score);
}
