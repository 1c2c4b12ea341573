/*
 * Scores the endings the general evaluation handles badly, reading the board, piece lists, king
 * squares, attack arrays and side_to_move directly. special_endgame_score tries its patterns in a
 * fixed order and the first match answers alone: a lone pawn against a bare king, a bare king
 * against at least a rook's worth, rook against a minor, rook against rook with or without one
 * pawn, and the bishop with the wrong rook pawn. eval_pawn_ending scores kings-and-pawns
 * positions, and hard_endings gives the scale shifts and cannot-win flags the caller applies.
 * Scores come back for the side to move.
 */
#include <algorithm>
#include <array>
#include <cstdlib>

#include "board/board.h"
#include "eval/distance.h"
#include "eval/endgame.h"
#include "eval/sides.h"
#include "eval/tables.h"

namespace {

// High near the edge and highest in the corners, where a lone king is mated.
constexpr std::array<int8_t, 256> lone_king_edge = [] {
    constexpr int8_t rows[8][8] = {
        {100, 95, 92, 90, 90, 92, 95, 100}, {95, 87, 82, 80, 80, 82, 87, 95}, {92, 82, 76, 74, 74, 76, 82, 92},
        {90, 80, 74, 70, 70, 74, 80, 90},   {90, 80, 74, 70, 70, 74, 80, 90}, {92, 82, 76, 74, 74, 76, 82, 92},
        {95, 87, 82, 80, 80, 82, 87, 95},   {100, 95, 92, 90, 90, 92, 95, 100},
    };
    std::array<int8_t, 256> t{};
    for (int32_t rank = 0; rank < 8; ++rank)
        for (int32_t file = 0; file < 8; ++file) t[square_of(file, rank)] = rows[7 - rank][file];
    return t;
}();

// Indexed by the distance between the two kings, so the strong side gains more the closer its king
// stands.
constexpr int32_t kxk_king_distance_bonus[8] = {0, 0, 100, 90, 80, 70, 60, 50};
constexpr int32_t krkn_knight_distance_bonus[8] = {0, 0, 4, 10, 20, 32, 48, 70};
// Indexed by the moves a free pawn still needs, with each man in its path counted as one more;
// seven or more give nothing.
constexpr int32_t pawn_race_bonus[16] = {0, 128, 90, 50, 25, 10, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The same rank with the files reversed.
constexpr int32_t file_flip(int32_t square) { return square ^ 7; }

// First man of the side's list (after its king) whose kind is the given one.
int32_t find_man(int32_t side, int32_t white_code) {
    const int32_t code = own_piece(side, white_code);
    for (int32_t sq = piece_list[king_square(side)][1]; sq != LIST_END; sq = piece_list[sq][1])
        if (board[sq] == code) return sq;
    // With no such man the king's own square comes back.
    return king_square(side);
}

// One side's share of a king and pawn ending; margin gets the smallest lead
// of an unstoppable pawn over the enemy king (32 for none).
int32_t pawn_ending_side(int32_t side, int32_t& margin) {
    const int32_t up = forward(side);
    const int32_t pawn = own_piece(side, WHITE_PAWN);
    const int32_t enemy_pawn = own_piece(1 - side, WHITE_PAWN);
    const int32_t king = king_square(side);
    const int32_t enemy_king = king_square(1 - side);
    int32_t score = king_endgame_pst[king];
    margin = 32;
    for (int32_t p = piece_list[king][1]; p != LIST_END; p = piece_list[p][1]) {
        if (board[p] != pawn) continue;
        const int32_t front = p + up;
        const int32_t blocked =
            board[front] != EMPTY || exchange_loss(pawn, white_attacks[front], black_attacks[front]) != 0 ? 1 : 0;
        score -= 8 * blocked;
        const bool defended = board[p - up - 1] == pawn || board[p - up + 1] == pawn;
        if (!defended) {
            const int32_t k = distance(enemy_king, p);
            // An undefended pawn loses more the nearer the enemy king: at distance 2 a blocked
            // pawn loses 2*(20-4) = 32, and a king next to it takes 24 more, 40 when blocked.
            score -= (blocked + 1) * (20 - 2 * k);
            if (k == 1) score -= 16 * blocked + 24;
        }
        if (blocked == 0) {
            int32_t occupied = 0;
            bool contested = false;
            // The path is scanned from two squares ahead up to the frame, counting men in the way;
            // an enemy pawn on the path or on either neighbouring file stops the scan and the pawn
            // is not scored as free.
            for (int32_t t = p + 2 * up; board[t] != OFF_BOARD; t += up) {
                if (board[t] != EMPTY) ++occupied;
                if (board[t] == enemy_pawn || board[t - 1] == enemy_pawn || board[t + 1] == enemy_pawn) {
                    contested = true;
                    break;
                }
            }
            if (!contested) {
                const int32_t queening = square_of(file_of(p), side == WHITE ? 7 : 0);
                const int32_t n = occupied + distance(p, queening);
                const int32_t v = pawn_race_bonus[std::min(n, 15)];
                score += defended ? 2 * v : v;
                // m is the enemy king's lead over the pawn in reaching the queening square, one
                // better when this side moves. Free pawn e6 with nothing ahead: n = 2, v = 90; an
                // enemy king on a1 is 7 away, so with White to move m = 7 - 2 + 1 = 6, adding 180
                // and setting margin to 6.
                const int32_t m = distance(enemy_king, queening) - n + (side_to_move == side ? 1 : 0);
                if (m > 1) {
                    score += 2 * v;
                    margin = std::min(margin, m);
                }
                score += distance(enemy_king, front) * (12 - n);
            }
        }
        // Every pawn, blocked or not, also gets 2 per rank of advance over a base of 8.
        score += 2 * (relative_rank(side, p) + 1 + 3);
    }
    return score;
}

int32_t eval_kxk(int32_t lone_side, int32_t queens, int32_t rooks, int32_t bishops, int32_t knights, int32_t pawns) {
    // Two knights or fewer with nothing else cannot force mate, so 0; otherwise the strong side
    // scores more with the lone king near an edge and its own king close.
    if (queens == 0 && rooks == 0 && bishops == 0 && pawns == 0 && knights <= 2) return 0;
    const int32_t lone_king = king_square(lone_side);
    return lone_king_edge[lone_king] + kxk_king_distance_bonus[distance(lone_king, king_square(1 - lone_side))];
}

int32_t eval_krkm(int32_t rook_side) {
    const int32_t defender = 1 - rook_side;
    const int32_t king = king_square(defender);
    // The defender's minor is the first man after its king in the piece list; anything but a
    // knight is scored as a bishop, at a flat 60 below the edge value.
    const int32_t minor = piece_list[king][1];
    int32_t r;
    if (minor != LIST_END && kind_of(board[minor]) == KNIGHT)
        r = lone_king_edge[king] + krkn_knight_distance_bonus[distance(king, minor)] - 50;
    else
        r = lone_king_edge[king] - 60;
    return side_to_move == rook_side ? r : -r;
}

}  // namespace

int32_t eval_kpk(int32_t pawn_side) {
    // Seen from the pawn's side: the pawn runs up the board.
    const int32_t pawn = side_square(pawn_side, find_man(pawn_side, WHITE_PAWN));
    const int32_t own_king = side_square(pawn_side, king_square(pawn_side));
    const int32_t enemy_king = side_square(pawn_side, king_square(1 - pawn_side));
    const int32_t w = side_to_move == pawn_side ? 1 : 0;
    const int32_t file = file_of(pawn);
    const int32_t queening = square_of(file, 7);
    const bool rook_pawn = file == 0 || file == 7;
    const auto for_mover = [w](int32_t v) { return w != 0 ? v : -v; };

    int32_t d = distance(pawn, queening);
    // A pawn on its second rank can step two at once, so it counts one move less.
    if (rank_of(pawn) == 1) d -= 1;
    // Release 0.4.3 leaves the pawn's side a little ahead in the drawn cases.
    const int32_t drawn = kRelease043 ? for_mover(10 - d) : 0;
    // Rule of the square: a pawn on e5 has d = 3, so with its side to move it queens when the
    // enemy king is more than 3 moves from e8.
    if (distance(enemy_king, queening) > d + 1 - w) return for_mover(800 - d);
    // The enemy king reaches the pawn this much sooner than the own king and wins it, so the
    // ending is drawn.
    if (distance(own_king, pawn) > distance(enemy_king, pawn) + 2 + w) return drawn;
    const int32_t ahead = own_king - pawn;
    // Squares step 16 a rank, so 31 to 33 put the own king two ranks ahead of the pawn on its file
    // or a neighbour, which wins unless the pawn is a rook pawn.
    if ((ahead == 31 || ahead == 32 || ahead == 33) && !rook_pawn) return for_mover(700 - d);
    if (file_of(enemy_king) == file && rook_pawn) return drawn;
    if (rank_of(pawn) < 6 && enemy_king == pawn + 16) return drawn;
    if (rank_of(pawn) < 5 && (enemy_king == pawn + 31 || enemy_king == pawn + 32 || enemy_king == pawn + 33))
        return drawn;
    // Own king one rank ahead and the enemy king two ranks straight in front of it: a draw when
    // the pawn's side must move, d - 700 for a defender who must move.
    if ((ahead == 15 || ahead == 16 || ahead == 17) && enemy_king == own_king + 32) return w != 0 ? drawn : d - 700;
    return for_mover(128 - d);
}

namespace {

int32_t eval_krpkr() {
    const PositionRecord& record = current_record();
    // The record's pairs start with the side to move, so the side with more material there is the
    // strong one.
    const int32_t strong = record.material[0] > record.material[1] ? side_to_move : 1 - side_to_move;
    const int32_t weak = 1 - strong;
    const int32_t t = side_to_move == strong ? 1 : 0;
    int32_t sk = king_square(strong);
    int32_t rook = find_man(strong, WHITE_ROOK);
    int32_t pawn = find_man(strong, WHITE_PAWN);
    int32_t wk = king_square(weak);
    int32_t wr = find_man(weak, WHITE_ROOK);
    // Play up the board with a pawn on files a-d.
    if (strong == BLACK) {
        sk ^= 0xF0;
        rook ^= 0xF0;
        pawn ^= 0xF0;
        wk ^= 0xF0;
        wr ^= 0xF0;
    }
    if (file_of(pawn) >= 4) {
        sk = file_flip(sk);
        rook = file_flip(rook);
        pawn = file_flip(pawn);
        wk = file_flip(wk);
        wr = file_flip(wr);
    }
    const auto for_mover = [t](int32_t v) { return t != 0 ? v : -v; };
    const int32_t f = file_of(pawn);
    const int32_t r = pawn >> 4;
    const int32_t pawn_rank = rank_of(pawn);
    const int32_t queening = square_of(f, 7);
    const int32_t seventh = square_of(f, 6);

    // The defending king in front of the pawn.
    if ((wk == queening || wk == seventh) && rank_of(sk) <= 4 &&
        ((pawn_rank <= 4 && (rank_of(wr) == 5 || (pawn_rank <= 2 && rank_of(rook) != 5))) ||
         (pawn_rank == 5 && rank_of(wr) == 0)))
        return 0;
    // a7 pawn with its rook in front: the defending rook checks or harasses from behind.
    if (pawn == A7 && rook == A8 && (wk == G7 || wk == H7) &&
        (wr == A1 || wr == A2 || wr == A3 || (file_of(wr) == 0 && (file_of(sk) >= 3 || rank_of(sk) <= 4))))
        return 0;
    // A seventh-rank pawn with its rook behind it on the file scores a rook's value less dk when
    // the strong king's distance dk to the queening square beats the defending king's by two and
    // beats that king's distance to the rook, each one easier when the strong side moves.
    if (pawn_rank == 6 && file_of(rook) == f && rook < pawn) {
        const int32_t dk = distance(sk, queening);
        if (dk < distance(wk, queening) + t - 2 && dk < distance(wk, rook) + t) return for_mover(ROOK_VALUE + t - dk);
    }

    // Otherwise a graded score: a base rising with the pawn's row, 30 lower on the a-file, less
    // for a defending rook close to the pawn's file or to the pawn.
    int32_t v = f == 0 ? 2 * r + 88 : 2 * r + 118;
    v -= 3 * std::abs(file_of(wr) - f) + 2 * distance(pawn, wr);
    if (wk > pawn) {
        const int32_t diff = f - file_of(wk);
        // diff is the pawn's file less the defending king's: straight in front costs 64, one file
        // toward a 48, one toward h 24, two toward h nothing, and three or more files away adds 12
        // per file.
        switch (diff) {
            case 0: v -= 64; break;
            case 1: v -= 48; break;
            case 2: v -= file_of(wr) - f < 4 ? 4 * std::abs(f - file_of(wr)) : 40; break;
            case -1: v -= 24; break;
            case -2: break;
            default: v += 12 * std::abs(diff); break;
        }
    } else {
        v += 6 * (r - (wk >> 4));
    }
    if ((sk >> 4) < r) v -= 6 * (r - (sk >> 4));
    if (file_of(wr) == f && wr < pawn) v -= 24;
    // Scores over 128 are stretched while staying continuous at 128: 150 becomes 7*150 - 768 =
    // 282.
    if (v > 128) v = 7 * v - 768;
    return for_mover(v);
}

}  // namespace

int32_t eval_pawn_ending() {
    int32_t white_margin;
    int32_t black_margin;
    int32_t white = pawn_ending_side(WHITE, white_margin);
    int32_t black = pawn_ending_side(BLACK, black_margin);
    const bool white_runs = white_margin < 32;
    const bool black_runs = black_margin < 32;
    // A margin of 32 means no free pawn outruns the enemy king; a lone runner adds (40 - margin) *
    // 24, so a margin of 3 adds 888.
    if (white_runs && !black_runs) {
        white += (40 - white_margin) * 24;
    } else if (black_runs && !white_runs) {
        black += (40 - black_margin) * 24;
    } else if (white_runs && black_runs) {
        // With runners on both sides, the side whose margin is more than two smaller gets 400 less
        // 64 per margin point and the other loses 64 per point; otherwise both lose 40 per point.
        if (black_margin + 2 < white_margin) {
            white -= 64 * white_margin;
            black += 400 - 64 * black_margin;
        } else if (white_margin + 2 < black_margin) {
            black -= 64 * black_margin;
            white += 400 - 64 * white_margin;
        } else {
            white -= 40 * white_margin;
            black -= 40 * black_margin;
        }
    }
    return side_to_move == WHITE ? white - black : black - white;
}

namespace {

// Endings that a bishop and one rook pawn cannot win: the defending king
// sits on or in front of the queening corner of the wrong colour.
bool wrong_rook_pawn_draw(int32_t side, const Material& m, const PieceCounts& c, const PawnHashEntry& pawns) {
    const int32_t enemy = 1 - side;
    // Applies only when this side has bishops and exactly one pawn, and the enemy has nothing but
    // its king; the pawn is read from the first entry of the passed list.
    if (m.total[enemy] != 0 || c.queens != 0 || c.rooks != 0 || c.knights != 0 || c.bishops == 0 ||
        m.pawns[side] != 1)
        return false;
    const int32_t pawn = pawns.passed[side][0];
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

}  // namespace

// Release 0.4.3 knows no rook endings.
bool special_endgame_score(const PositionRecord& r, const Material& m, const PieceCounts c[2],
                           const PawnHashEntry& pawns, int32_t s, int32_t& score) {
    const int32_t wm = m.total[WHITE];
    const int32_t bm = m.total[BLACK];
    const int32_t balance = r.material[0] - r.material[1];
    if (wm == PAWN_VALUE && bm == 0)
        score = eval_kpk(WHITE);
    else if (bm == PAWN_VALUE && wm == 0)
        score = eval_kpk(BLACK);
    else if (bm == 0 && m.non_pawn[WHITE] >= ROOK_VALUE)
        score = s * eval_kxk(BLACK, c[WHITE].queens, c[WHITE].rooks, c[WHITE].bishops, c[WHITE].knights,
                             m.pawns[WHITE]) + balance;
    else if (wm == 0 && m.non_pawn[BLACK] >= ROOK_VALUE)
        score = -s * eval_kxk(WHITE, c[BLACK].queens, c[BLACK].rooks, c[BLACK].bishops, c[BLACK].knights,
                              m.pawns[BLACK]) + balance;
    else if (m.pawns[WHITE] + m.pawns[BLACK] == 0 && wm == ROOK_VALUE && bm == MINOR_VALUE)
        score = eval_krkm(WHITE);
    else if (m.pawns[WHITE] + m.pawns[BLACK] == 0 && bm == ROOK_VALUE && wm == MINOR_VALUE)
        score = eval_krkm(BLACK);
    else if (!kRelease043 && c[WHITE].rooks == 1 && c[BLACK].rooks == 1 && wm == ROOK_VALUE && bm == ROOK_VALUE)
        score = 0;
    else if (!kRelease043 && c[WHITE].rooks == 1 && c[BLACK].rooks == 1 &&
             ((wm == ROOK_AND_PAWN && bm == ROOK_VALUE) || (bm == ROOK_AND_PAWN && wm == ROOK_VALUE)))
        score = eval_krpkr();
    else if (wrong_rook_pawn_draw(WHITE, m, c[WHITE], pawns) || wrong_rook_pawn_draw(BLACK, m, c[BLACK], pawns))
        score = 0;
    else
        return false;
    return true;
}

// Scale factors: rook and minor against rook, bishops of opposite colours,
// and the lone minor. Release 0.4.3 scales the knight like the bishop.
HardEndings hard_endings(const Material& m, const PieceCounts c[2]) {
    HardEndings h{};
    // The scale is a right shift: 2 divides the leading side's score by 4 with a bishop beside the
    // rook, 4 divides it by 16 with a knight, and release 0.4.3 uses 2 for both.
    const auto rook_and_minor_scale = [](const PieceCounts& own) { return kRelease043 || own.bishops != 0 ? 2 : 4; };
    if (m.pawns[WHITE] == 0 && m.total[WHITE] == ROOK_AND_MINOR && m.non_pawn[BLACK] == ROOK_VALUE)
        h.scale[WHITE] = rook_and_minor_scale(c[WHITE]);
    else if (m.pawns[BLACK] == 0 && m.total[BLACK] == ROOK_AND_MINOR && m.non_pawn[WHITE] == ROOK_VALUE)
        h.scale[BLACK] = rook_and_minor_scale(c[BLACK]);
    // One bishop each on different colours and no other pieces sets a shift of 1 on both sides,
    // whatever the pawns.
    if (m.non_pawn[WHITE] == MINOR_VALUE && m.non_pawn[BLACK] == MINOR_VALUE && c[WHITE].bishops != 0 &&
        c[BLACK].bishops != 0 && c[WHITE].bishop_colours != c[BLACK].bishop_colours) {
        h.scale[WHITE] = 1;
        h.scale[BLACK] = 1;
    }
    // A lone minor without pawns against no pieces cannot win, whatever pawns the other side
    // holds.
    for (int32_t side = 0; side < 2; ++side)
        if (m.non_pawn[side] == MINOR_VALUE && m.pawns[side] == 0 && m.non_pawn[1 - side] == 0)
            h.cannot_win[side] = true;
    return h;
}
