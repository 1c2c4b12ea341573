#include <bit>
#include <cstring>

#include "board/attack.h"
#include "board/board.h"
#include "board/piece_values.h"
#include "board/square_tables.h"
#include "eval/attack_bytes.h"
#include "eval/eval.h"
#include "eval/tables.h"

namespace {

// A king is worth more than anything it could win, so it captures last.
constexpr int32_t SEE_KING_VALUE = 30000;
// More than the men of one side, the man on the destination included.
constexpr int32_t SEE_LIST_SIZE = 32;

// The values one side can lose on the square, in the order they would
// capture. The list ends by its length: a king's value is no end marker.
struct SeeList {
    int32_t values[SEE_LIST_SIZE];  // read only below the length, so left uncleared
    int32_t length = 0;

    void append(int32_t value) {
        if (length < SEE_LIST_SIZE) values[length++] = value;
    }
    // Inserts in ascending order at or after position first, ties behind;
    // returns the position after the new entry.
    int32_t insert(int32_t value, int32_t first) {
        if (length == SEE_LIST_SIZE) return first;
        int32_t i = first;
        while (i < length && values[i] <= value) ++i;
        for (int32_t j = length; j > i; --j) values[j] = values[j - 1];
        values[i] = value;
        ++length;
        return i + 1;
    }
};

int32_t see_value(int32_t code) { return kind_of(code) == KING ? SEE_KING_VALUE : piece_value[code]; }

// Inserts a man into its side's list of three value slots, highest first;
// a value equal to a stored one goes behind it.
void enter_threat(uint8_t squares[3], uint8_t values[3], int32_t square, int32_t value) {
    int32_t i = 0;
    while (i < 3 && value <= values[i]) ++i;
    if (i == 3) return;
    for (int32_t j = 2; j > i; --j) {
        squares[j] = squares[j - 1];
        values[j] = values[j - 1];
    }
    squares[i] = static_cast<uint8_t>(square);
    values[i] = static_cast<uint8_t>(value);
}

// The men after the king in list order, which decides between equal losses.
void collect_threats_in_list_order(int32_t side, uint8_t squares[3], uint8_t values[3]) {
    for (int32_t q = piece_list[king_square(side)][1]; q != LIST_END; q = piece_list[q][1]) {
        const int32_t v = exchange_loss(board[q], white_attacks[q], black_attacks[q]);
        if (v > 0) enter_threat(squares, values, q, v);
    }
}

// Only the men the other side attacks can be lost. In what order they are
// entered matters only between equal losses, and then the list walk decides.
void collect_threats(int32_t side, SquareSet targets, uint8_t squares[3], uint8_t values[3]) {
    targets &= ~set_of(king_square(side));
    uint8_t squares_before[3];
    std::memcpy(squares_before, squares, 3);
    uint64_t losses_seen[4] = {};
    for (; targets != 0; targets &= targets - 1) {
        const int32_t q = square_of_index(std::countr_zero(targets));
        const int32_t v = exchange_loss(board[q], white_attacks[q], black_attacks[q]);
        if (v <= 0) continue;
        const uint64_t bit = uint64_t{1} << (v & 63);
        if ((losses_seen[v >> 6] & bit) != 0) {
            std::memcpy(squares, squares_before, 3);
            std::memset(values, 0, 3);
            collect_threats_in_list_order(side, squares, values);
            return;
        }
        losses_seen[v >> 6] |= bit;
        enter_threat(squares, values, q, v);
    }
}

}  // namespace

void find_threatened_pieces() {
    PositionRecord& r = current_record();
    for (int32_t i = 0; i < 3; ++i) {
        r.enemy_threat_sq[i] = 0;
        r.enemy_threat_val[i] = 0;
        r.own_threat_val[i] = 0;
    }
    collect_threats(1 - side_to_move, attacked_men[1 - side_to_move], r.enemy_threat_sq, r.enemy_threat_val);
    collect_threats(side_to_move, attacked_men[side_to_move], r.own_threat_sq, r.own_threat_val);
}

int32_t estimate_move_gain(const Move* move) {
    const Move& m = *move;
    const PositionRecord& r = current_record();
    int32_t own_pst = r.pst_sum[0] - pst[m.piece][m.from] + pst[m.piece][m.to];
    int32_t enemy_material = r.material[1];
    int32_t enemy_pst = r.pst_sum[1];
    if (m.captured != EMPTY) {
        enemy_material -= piece_value[m.captured];
        enemy_pst -= pst[m.captured][m.to];
    }
    if (m.promotion != EMPTY) own_pst += pst[m.promotion][m.to] - pst[m.piece][m.to];
    return r.material[0] - enemy_material + own_pst - enemy_pst;
}

int32_t see(int32_t from, int32_t to) {
    const int32_t mover = board[from];
    const bool white_mover = colour_of(mover) == WHITE;
    SeeList lists[2];  // [WHITE], [BLACK]
    SeeList& mover_list = lists[white_mover ? WHITE : BLACK];
    SeeList& other_list = lists[white_mover ? BLACK : WHITE];
    mover_list.append(see_value(mover));
    other_list.append(is_man(board[to]) ? see_value(board[to]) : 0);
    board[from] = EMPTY;

    if (board[to - 15] == WHITE_PAWN) lists[WHITE].append(PAWN_VALUE);
    if (board[to - 17] == WHITE_PAWN) lists[WHITE].append(PAWN_VALUE);
    if (board[to + 15] == BLACK_PAWN) lists[BLACK].append(PAWN_VALUE);
    if (board[to + 17] == BLACK_PAWN) lists[BLACK].append(PAWN_VALUE);
    for (int32_t d : knight_dirs) {
        const int32_t code = board[to + d];
        if (code == WHITE_KNIGHT) lists[WHITE].append(KNIGHT_VALUE);
        if (code == BLACK_KNIGHT) lists[BLACK].append(KNIGHT_VALUE);
    }

    const int32_t sliders_start[2] = {lists[WHITE].length, lists[BLACK].length};
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t d = queen_dirs[i];
        const bool diagonal = i >= 4;
        // A man further out stays behind the one met before it on this line.
        int32_t first[2] = {sliders_start[WHITE], sliders_start[BLACK]};
        for (int32_t s = to + d;; s += d) {
            const int32_t code = board[s];
            if (code == EMPTY) continue;
            if (code == OFF_BOARD) break;
            const PieceKind kind = kind_of(code);
            const int32_t side = colour_of(code);
            if (kind == KNIGHT) break;
            if (kind == BISHOP && !diagonal) break;
            if (kind == ROOK && diagonal) break;
            if (kind == KING) {
                if (s == to + d) lists[side].append(SEE_KING_VALUE);
                break;
            }
            if (kind == PAWN) {
                const bool attacks_to = code == WHITE_PAWN ? (s == to - 15 || s == to - 17) : (s == to + 15 || s == to + 17);
                if (attacks_to) continue;
                break;
            }
            first[side] = lists[side].insert(see_value(code), first[side]);
        }
    }
    board[from] = static_cast<uint8_t>(mover);

    // Play the exchange out from white's point of view, either side free to stop.
    const SeeList& w = lists[WHITE];
    const SeeList& b = lists[BLACK];
    int32_t val = 0;
    int32_t alpha = -SEE_KING_VALUE;
    int32_t beta = SEE_KING_VALUE;
    int32_t iw = 0;
    int32_t ib = 0;
    if (!white_mover) {
        iw = 1;
        val = -w.values[0];
        alpha = val;
    }
    int32_t result;
    for (;;) {
        if (iw >= w.length) {
            result = alpha;
            break;
        }
        val += b.values[ib++];
        if (val < beta) {
            beta = val;
            if (val < alpha) {
                result = alpha;
                break;
            }
        }
        if (ib >= b.length) {
            result = beta;
            break;
        }
        val -= w.values[iw++];
        if (val > alpha) {
            alpha = val;
            if (val > beta) {
                result = beta;
                break;
            }
        }
    }
    return white_mover ? result : -result;
}
