#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "board/generation.h"

// One walk serves the pseudo-legal, legal and evasion generators: the men in
// piece-list order, each man's destinations in the fixed order, all four
// promotions. The legal walks decide legality from the pins and checkers of
// the own king instead of making every move; the list is the same as making
// each move and asking in_check. Only en-passant captures are still made.

namespace {

using namespace generation;

enum class Keep { All, Safe, Evasion };

// How the legal walks filter one man's moves.
enum ManRule : uint8_t {
    FREE,               // every move is legal
    ON_LINE,            // pinned: only moves along the pin line
    ON_TARGET,          // single check: only moves that take or block the checker
    KING_CAPTURE_ONLY,  // nothing resolves the check but taking the enemy king
};

// |step| of the line along which a man is pinned to its own king, 0 if free.
uint8_t pin_line[256];
// Squares whose occupation takes or blocks the single checker.
uint8_t evasion_target[256];

struct KingSafety {
    int32_t pinned[8];
    int32_t pinned_count;
    int32_t targets[8];
    int32_t target_count;
    int32_t checkers;
};

constexpr bool slides_along(int32_t code, int32_t side, bool diagonal) {
    const int32_t base = side == WHITE ? 0 : BLACK_OFFSET;
    return code == base + WHITE_QUEEN || code == base + (diagonal ? WHITE_BISHOP : WHITE_ROOK);
}

// Pins of the side to move and the men that check its king; the marks are
// taken back by clear_king_safety.
KingSafety scan_king_safety() {
    const int32_t side = side_to_move;
    const int32_t enemy = side ^ 1;
    KingSafety k{};
    const int32_t king = king_square(side);

    int32_t checker = 0;
    int32_t checker_step = 0;
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t d = king_dirs[i];
        const bool diagonal = i >= 4;
        int32_t s = king + d;
        while (board[s] == EMPTY) s += d;
        const int32_t first = board[s];
        if (first == OFF_BOARD) continue;
        if (colour_of(first) == enemy) {
            if (slides_along(first, enemy, diagonal)) {
                ++k.checkers;
                checker = s;
                checker_step = d;
            }
            continue;
        }
        int32_t t = s + d;
        while (board[t] == EMPTY) t += d;
        if (board[t] != OFF_BOARD && slides_along(board[t], enemy, diagonal)) {
            pin_line[s] = static_cast<uint8_t>(std::abs(d));
            k.pinned[k.pinned_count++] = s;
        }
    }

    const int32_t enemy_pawn = enemy == WHITE ? WHITE_PAWN : BLACK_PAWN;
    const int32_t pawn_side = enemy == WHITE ? -1 : 1;
    for (int32_t offset : {15, 17})
        if (board[king + pawn_side * offset] == enemy_pawn) {
            ++k.checkers;
            checker = king + pawn_side * offset;
            checker_step = 0;
        }
    const int32_t enemy_knight = enemy == WHITE ? WHITE_KNIGHT : BLACK_KNIGHT;
    const int32_t enemy_king = enemy == WHITE ? WHITE_KING : BLACK_KING;
    for (int32_t i = 0; i < 8; ++i) {
        if (board[king + knight_dirs[i]] == enemy_knight) {
            ++k.checkers;
            checker = king + knight_dirs[i];
            checker_step = 0;
        }
        // A king beside the king cannot be blocked either.
        if (board[king + king_dirs[i]] == enemy_king) {
            ++k.checkers;
            checker = king + king_dirs[i];
            checker_step = 0;
        }
    }
    if (k.checkers == 1) {
        for (int32_t s = checker_step == 0 ? checker : king + checker_step;; s += checker_step) {
            evasion_target[s] = 1;
            k.targets[k.target_count++] = s;
            if (s == checker) break;
        }
    }
    return k;
}

void clear_king_safety(const KingSafety& k) {
    for (int32_t i = 0; i < k.pinned_count; ++i) pin_line[k.pinned[i]] = 0;
    for (int32_t i = 0; i < k.target_count; ++i) evasion_target[k.targets[i]] = 0;
}

template <Keep F>
ManRule rule_for(int32_t square, const KingSafety& k) {
    if constexpr (F == Keep::All) return FREE;
    if constexpr (F == Keep::Safe) return pin_line[square] != 0 ? ON_LINE : FREE;
    return pin_line[square] != 0 || k.checkers != 1 ? KING_CAPTURE_ONLY : ON_TARGET;
}

// Free men skip the filter altogether: most men are neither pinned nor
// facing a check.
template <bool Filtered, int32_t Side>
inline bool keeps(ManRule rule, int32_t line, int32_t step, int32_t to, int32_t captured) {
    if constexpr (!Filtered) return true;
    if (captured == own<Side ^ 1>(WHITE_KING)) return true;
    switch (rule) {
        case ON_LINE: return step == line;
        case ON_TARGET: return evasion_target[to] != 0;
        default: return false;
    }
}

// The king may not step onto an attacked square; it is lifted off its square
// so that a slider checking along the line does not hide behind it.
template <int32_t Side>
inline bool king_step_is_safe(int32_t from, int32_t to) {
    board[from] = EMPTY;
    const bool attacked = square_attacked_by(to, Side ^ 1) != 0;
    board[from] = static_cast<uint8_t>(own<Side>(WHITE_KING));
    return !attacked;
}

template <Keep F, int32_t Side>
struct Walker {
    Move* out;
    int32_t enemy_king;

    void add(int32_t from, int32_t to, int32_t piece, int32_t captured, bool gives_check) {
        *out++ = make_record(from, to, piece, captured, EMPTY, KIND_NORMAL, gives_check);
    }

    template <bool Filtered>
    void pawn_move(int32_t from, int32_t to, int32_t captured, int32_t step, int32_t d0, ManRule rule) {
        if (!keeps<Filtered, Side>(rule, pin_line[from], step, to, captured)) return;
        const int32_t pawn = own<Side>(WHITE_PAWN);
        const bool last_rank = Side == WHITE ? to >= A8 : to < A2;
        if (!last_rank) {
            add(from, to, pawn, captured, (check_squares[to] & CHECK_BY_PAWN) != 0 || (d0 != 0 && d0 != step));
            return;
        }
        for (int32_t promotion : {WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT}) {
            const int32_t code = own<Side>(promotion);
            *out++ = make_record(from, to, pawn, captured, code, KIND_NORMAL,
                                 promotion_gives_check(from, to, code, enemy_king));
        }
    }

    template <bool Filtered>
    void pawn(int32_t s, int32_t d0, ManRule rule) {
        constexpr int32_t up = Side == WHITE ? 16 : -16;
        for (int32_t diagonal : {up + up / 16, up - up / 16}) {
            const int32_t to = s + diagonal;
            if (is_enemy<Side>(board[to])) pawn_move<Filtered>(s, to, board[to], std::abs(diagonal), d0, rule);
        }
        if (board[s + up] != EMPTY) return;
        pawn_move<Filtered>(s, s + up, EMPTY, 16, d0, rule);
        const bool on_start_rank = Side == WHITE ? s < A3 : s >= A7;
        if (on_start_rank && board[s + 2 * up] == EMPTY) pawn_move<Filtered>(s, s + 2 * up, EMPTY, 16, d0, rule);
    }

    template <bool Filtered>
    void knight(int32_t s, int32_t code, int32_t d0, ManRule rule) {
        for (int32_t d : knight_dirs) {
            const int32_t to = s + d;
            const int32_t target = board[to];
            if (target != EMPTY && !is_enemy<Side>(target)) continue;
            // A jump never runs along a line, so a pinned knight cannot move.
            if (!keeps<Filtered, Side>(rule, pin_line[s], 0, to, target)) continue;
            add(s, to, code, target, (check_squares[to] & CHECK_BY_KNIGHT) != 0 || d0 != 0);
        }
    }

    template <bool Filtered>
    void slider(int32_t s, int32_t code, int32_t d0, ManRule rule, std::span<const int32_t> dirs) {
        const uint8_t bit = check_bit_of_kind[kind_of(code)];
        const int32_t line = pin_line[s];
        for (int32_t d : dirs) {
            const int32_t step = std::abs(d);
            const bool discovers = d0 != 0 && d0 != step;
            int32_t to = s + d;
            for (; board[to] == EMPTY; to += d)
                if (keeps<Filtered, Side>(rule, line, step, to, EMPTY))
                    add(s, to, code, EMPTY, discovers || (check_squares[to] & bit) != 0);
            const int32_t target = board[to];
            if (is_enemy<Side>(target) && keeps<Filtered, Side>(rule, line, step, to, target))
                add(s, to, code, target, discovers || (check_squares[to] & bit) != 0);
        }
    }

    void king(int32_t s, int32_t code, int32_t d0) {
        for (int32_t d : king_dirs) {
            const int32_t to = s + d;
            const int32_t target = board[to];
            if (target != EMPTY && !is_enemy<Side>(target)) continue;
            if constexpr (F != Keep::All)
                if (target != own<Side ^ 1>(WHITE_KING) && !king_step_is_safe<Side>(s, to)) continue;
            add(s, to, code, target, d0 != 0 && d0 != std::abs(d));
        }
    }

    void walk(const KingSafety& k) {
        for (int32_t s = piece_list[Side][1]; s != LIST_END; s = piece_list[s][1]) {
            const int32_t code = board[s];
            if (!is_man(code)) stop_on_illegal_piece(code, s);
            const int32_t d0 = discovery_dir[s];
            const ManRule rule = rule_for<F>(s, k);
            if (rule == FREE)
                man<false>(s, code, d0, rule);
            else
                man<true>(s, code, d0, rule);
        }
    }

    template <bool Filtered>
    void man(int32_t s, int32_t code, int32_t d0, ManRule rule) {
        switch (kind_of(code)) {
            case WHITE_PAWN: pawn<Filtered>(s, d0, rule); break;
            case WHITE_KNIGHT: knight<Filtered>(s, code, d0, rule); break;
            case WHITE_BISHOP: slider<Filtered>(s, code, d0, rule, bishop_dirs); break;
            case WHITE_ROOK: slider<Filtered>(s, code, d0, rule, rook_dirs); break;
            case WHITE_QUEEN: slider<Filtered>(s, code, d0, rule, queen_dirs); break;
            default: king(s, code, d0); break;
        }
    }
};

template <Keep F>
Move* generate_men_moves(Move* out, const KingSafety& k) {
    if (side_to_move == WHITE) {
        Walker<F, WHITE> w{out, king_square(BLACK)};
        w.walk(k);
        return w.out;
    }
    Walker<F, BLACK> w{out, king_square(WHITE)};
    w.walk(k);
    return w.out;
}

// En passant onto ep from the square beside the taken pawn; first_offset
// tells which side is tried first (the generators differ in this).
Move* add_en_passant_pair(Move* out, int32_t first_offset, bool legal_only) {
    const int32_t ep = current_record().ep_square;
    if (ep == 0) return out;
    const int32_t behind = side_to_move == WHITE ? -16 : 16;
    out = add_en_passant(out, ep + behind + first_offset, ep, legal_only);
    return add_en_passant(out, ep + behind - first_offset, ep, legal_only);
}

// Legal moves in walk order: by pins when not in check, by the checkers when
// in check (no castling can be legal then).
Move* legal_walk(Move* out, bool with_castling, int32_t en_passant_first_offset) {
    const KingSafety k = scan_king_safety();
    const bool checked = k.checkers != 0;
    out = checked ? generate_men_moves<Keep::Evasion>(out, k) : generate_men_moves<Keep::Safe>(out, k);
    clear_king_safety(k);
    if (with_castling && !checked) out = generate_castling_moves(out, true);
    return add_en_passant_pair(out, en_passant_first_offset, true);
}

}  // namespace

[[noreturn]] void generation::stop_on_illegal_piece(int32_t code, int32_t square) {
    std::printf("Illegal piece: %d at %d\n", code, square);
    print_board();
    std::exit(1);
}

void generate_moves() {
    compute_check_squares();
    Move* out = generate_men_moves<Keep::All>(move_list_start[search_ply], KingSafety{});
    out = generate_castling_moves(out, false);
    // White first from the pawn to the right of the taken pawn's file.
    out = add_en_passant_pair(out, side_to_move == WHITE ? 1 : -1, false);
    move_list_start[search_ply + 1] = out;
}

void generate_legal_moves() {
    compute_check_squares();
    Move* out = legal_walk(move_list_start[search_ply], true, side_to_move == WHITE ? -1 : 1);
    move_list_start[search_ply + 1] = out;
}

// The replies are found from the men that actually check the king, not from
// the last move: a castling rook, a line opened through the square of a pawn
// taken en passant or a set-up position check as well as any other.
void generate_evasions() {
    compute_check_squares();
    Move* out = legal_walk(move_list_start[search_ply], false, side_to_move == WHITE ? 1 : -1);
    move_list_start[search_ply + 1] = out;
}
