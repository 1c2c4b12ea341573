#include <bit>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "board/attack.h"
#include "board/board.h"
#include "board/generation.h"
#include "board/movegen.h"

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

constexpr bool is_slider(int32_t code) {
    constexpr uint32_t sliders = 0x7u << WHITE_BISHOP | 0x7u << BLACK_BISHOP;
    return ((sliders >> code) & 1) != 0;
}

// Pins of the side to move and the men that check its king; the marks are
// taken back by clear_king_safety. Each enemy man is first asked whether it
// reaches the king on an empty board, which most do not; a slider that does
// looks down its line from the king and counts only when it is the first
// man there (a check) or the second behind an own man (a pin), so that a
// man behind another enemy man counts nothing.
KingSafety scan_king_safety() {
    const Colour side = side_to_move;
    const int32_t king = king_square(side);
    KingSafety k;
    k.pinned_count = 0;
    k.target_count = 0;
    k.checkers = 0;
    int32_t checker = 0;
    int32_t checker_step = 0;
    // reach_to_king[-s]: the codes of the men on s that reach the king.
    const uint16_t* const reach_to_king = &reach_of_delta[LINE_TABLE_OFFSET + king];
    for (uint32_t square = piece_list[side ^ 1][1]; square != LIST_END; square = piece_list[square][1]) {
        const uint32_t code = board[square];
        if (((*(reach_to_king - square) >> code) & 1) == 0) continue;
        const int32_t s = static_cast<int32_t>(square);
        if (!is_slider(code)) {
            ++k.checkers;
            checker = s;
            checker_step = 0;
            continue;
        }
        const int32_t u = queen_step[s - king];
        int32_t t = king + u;
        while (board[t] == EMPTY) t += u;
        if (t == s) {
            ++k.checkers;
            checker = s;
            checker_step = u;
            continue;
        }
        if (colour_of(board[t]) != side) continue;
        int32_t behind = t + u;
        while (board[behind] == EMPTY) behind += u;
        if (behind != s) continue;
        pin_line[t] = static_cast<uint8_t>(std::abs(u));
        k.pinned[k.pinned_count++] = t;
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
ManRule rule_for(Square square, const KingSafety& k) {
    if constexpr (F == Keep::All) return FREE;
    if constexpr (F == Keep::Safe) return pin_line[square] != 0 ? ON_LINE : FREE;
    return pin_line[square] != 0 || k.checkers != 1 ? KING_CAPTURE_ONLY : ON_TARGET;
}

// Free men skip the filter altogether: most men are neither pinned nor
// facing a check.
template <bool Filtered, int32_t Side>
inline bool keeps(ManRule rule, int32_t line, int32_t step, Square to, int32_t captured) {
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
template <Colour Side>
inline bool king_step_is_safe(Square from, Square to) {
    board[from] = EMPTY;
    const bool attacked = square_attacked_by(to, Side ^ 1) != 0;
    board[from] = static_cast<uint8_t>(own<Side>(WHITE_KING));
    return !attacked;
}

// Whether a man of Side may move onto a square holding code: empty or an
// enemy man, the enemy king included; one bit test.
template <Colour Side>
constexpr bool may_land_on(int32_t code) {
    constexpr uint32_t landing = Side == WHITE ? 0x1F81u : 0x7Fu;
    return ((landing >> code) & 1) != 0;
}

// Plain men are free and stand on no line of a discovered check, which is
// nearly every man: their walk has no filter and no discovery term, and
// each of their directions is unrolled. Every step takes the list's end and
// returns it, so that it stays in a register.
template <Keep F, int32_t Side>
struct Walker {
    int32_t enemy_king;
    AttackMemo* memo;

    template <bool Plain>
    static bool discovers(int32_t d0, int32_t step) {
        if constexpr (Plain) return false;
        return d0 != 0 && d0 != step;
    }

    static Move* add(Move* out, uint64_t word, Square to, int32_t captured, bool gives_check) {
        return put_move(out, with_check(with_captured(with_to(word, to), captured), gives_check));
    }

    template <bool Filtered, bool Plain>
    Move* pawn_move(Move* out, Square from, Square to, int32_t captured, int32_t step, int32_t d0,
                    ManRule rule) const {
        if (!keeps<Filtered, Side>(rule, pin_line[from], step, to, captured)) return out;
        const uint64_t word = with_captured(with_to(move_word(from, own<Side>(WHITE_PAWN)), to), captured);
        const bool last_rank = Side == WHITE ? to >= A8 : to < A2;
        if (!last_rank)
            return put_move(out,
                            with_check(word, (check_squares[to] & CHECK_BY_PAWN) != 0 || discovers<Plain>(d0, step)));
        for (int32_t promotion : {WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT}) {
            const int32_t code = own<Side>(promotion);
            const bool gives_check = promotion_gives_check(from, to, code, enemy_king);
            out = put_move(out, with_check(with_promotion(word, code), gives_check));
        }
        return out;
    }

    template <bool Filtered, bool Plain>
    Move* pawn(Move* out, Square s, int32_t d0, ManRule rule) const {
        constexpr int32_t up = Side == WHITE ? 16 : -16;
        for (int32_t diagonal : {up + up / 16, up - up / 16}) {
            const int32_t to = s + diagonal;
            const int32_t target = board[to];
            if (is_enemy<Side>(target))
                out = pawn_move<Filtered, Plain>(out, s, to, target, std::abs(diagonal), d0, rule);
        }
        if (board[s + up] != EMPTY) return out;
        out = pawn_move<Filtered, Plain>(out, s, s + up, EMPTY, 16, d0, rule);
        const bool on_start_rank = Side == WHITE ? s < A3 : s >= A7;
        if (on_start_rank && board[s + 2 * up] == EMPTY)
            out = pawn_move<Filtered, Plain>(out, s, s + 2 * up, EMPTY, 16, d0, rule);
        return out;
    }

    template <bool Filtered>
    static Move* knight(Move* out, Square s, int32_t code, int32_t d0, ManRule rule) {
        const uint64_t word = move_word(s, code);
        for (int32_t d : knight_dirs) {
            const int32_t to = s + d;
            const int32_t target = board[to];
            if (!may_land_on<Side>(target)) continue;
            // A jump never runs along a line, so a pinned knight cannot move.
            if (!keeps<Filtered, Side>(rule, pin_line[s], 0, to, target)) continue;
            out = add(out, word, to, target, (check_squares[to] & CHECK_BY_KNIGHT) != 0 || d0 != 0);
        }
        return out;
    }

    template <bool Filtered>
    static Move* slider(Move* out, Square s, int32_t code, int32_t d0, ManRule rule, std::span<const int32_t> dirs) {
        const uint8_t bit = check_bit_of_kind[kind_of(code)];
        const int32_t line = pin_line[s];
        const uint64_t word = move_word(s, code);
        for (int32_t d : dirs) {
            const int32_t step = std::abs(d);
            const bool discovery = discovers<false>(d0, step);
            int32_t to = s + d;
            for (; board[to] == EMPTY; to += d)
                if (keeps<Filtered, Side>(rule, line, step, to, EMPTY))
                    out = add(out, word, to, EMPTY, discovery || (check_squares[to] & bit) != 0);
            const int32_t target = board[to];
            if (is_enemy<Side>(target) && keeps<Filtered, Side>(rule, line, step, to, target))
                out = add(out, word, to, target, discovery || (check_squares[to] & bit) != 0);
        }
        return out;
    }

    static Move* king(Move* out, Square s, int32_t code, int32_t d0) {
        const uint64_t word = move_word(s, code);
        for (int32_t d : king_dirs) {
            const int32_t to = s + d;
            const int32_t target = board[to];
            if (!may_land_on<Side>(target)) continue;
            if constexpr (F != Keep::All)
                if (target != own<Side ^ 1>(WHITE_KING) && !king_step_is_safe<Side>(s, to)) continue;
            out = add(out, word, to, target, discovers<false>(d0, std::abs(d)));
        }
        return out;
    }

    // Out of line: few men are pinned or stand on a line of a discovered
    // check, and their walks inlined beside the plain ones take registers
    // from those, which then keep fewer values out of memory.
    template <bool Filtered>
    [[gnu::noinline]] Move* man(Move* out, Square s, int32_t code, int32_t d0, ManRule rule) const {
        switch (kind_of(code)) {
            case PAWN: return pawn<Filtered, false>(out, s, d0, rule);
            case KNIGHT: return knight<Filtered>(out, s, code, d0, rule);
            case BISHOP: return slider<Filtered>(out, s, code, d0, rule, bishop_dirs);
            case ROOK: return slider<Filtered>(out, s, code, d0, rule, rook_dirs);
            case QUEEN: return slider<Filtered>(out, s, code, d0, rule, queen_dirs);
            default: return king(out, s, code, d0);
        }
    }

    // A plain man's record: the destination, what it takes and whether the
    // square checks, read from the man's bit of the check map.
    template <uint8_t Bit>
    static Move* put_plain(Move* out, uint64_t word, uint32_t to, uint32_t captured) {
        constexpr int32_t shift = 48 - std::countr_zero(Bit);
        const uint64_t check = (uint64_t{check_squares[to]} << shift) & (uint64_t{1} << 48);
        return put_move(out, with_captured(with_to(word, to), captured) | check);
    }

    template <int32_t D>
    static Move* plain_pawn_capture(Move* out, uint64_t word, uint32_t s) {
        const uint32_t to = s + D;
        const int32_t target = board[to];
        return is_enemy<Side>(target) ? put_plain<CHECK_BY_PAWN>(out, word, to, target) : out;
    }

    // A pawn about to promote takes the general walk.
    Move* plain_pawn(Move* out, uint64_t word, uint32_t s) const {
        constexpr int32_t up = Side == WHITE ? 16 : -16;
        const bool promotes = Side == WHITE ? s >= A7 : s < A3;
        if (promotes) return pawn<false, true>(out, s, 0, FREE);
        out = plain_pawn_capture<up + up / 16>(out, word, s);
        out = plain_pawn_capture<up - up / 16>(out, word, s);
        const uint32_t push = s + up;
        if (board[push] != EMPTY) return out;
        out = put_plain<CHECK_BY_PAWN>(out, word, push, EMPTY);
        const bool on_start_rank = Side == WHITE ? s < A3 : s >= A7;
        if (on_start_rank && board[push + up] == EMPTY) out = put_plain<CHECK_BY_PAWN>(out, word, push + up, EMPTY);
        return out;
    }

    template <int32_t D>
    static Move* plain_jump(Move* out, uint64_t word, uint32_t s) {
        const uint32_t to = s + D;
        const int32_t target = board[to];
        return may_land_on<Side>(target) ? put_plain<CHECK_BY_KNIGHT>(out, word, to, target) : out;
    }

    template <size_t... I>
    static Move* plain_knight(Move* out, uint64_t word, uint32_t s, std::index_sequence<I...>) {
        ((out = plain_jump<knight_dirs[I]>(out, word, s)), ...);
        return out;
    }

    template <uint8_t Bit, int32_t D>
    static Move* plain_ray(Move* out, uint64_t word, uint32_t s) {
        uint32_t to = s + D;
        int32_t target;
        for (; (target = board[to]) == EMPTY; to += D) out = put_plain<Bit>(out, word, to, EMPTY);
        return is_enemy<Side>(target) ? put_plain<Bit>(out, word, to, target) : out;
    }

    // Directions First, First + 1, ... of king_dirs.
    template <uint8_t Bit, size_t First, size_t... I>
    static Move* plain_slider(Move* out, uint64_t word, uint32_t s, std::index_sequence<I...>) {
        ((out = plain_ray<Bit, king_dirs[First + I]>(out, word, s)), ...);
        return out;
    }

    // Only the legal walk without check tests a plain king's steps: with the
    // king on its square, which then lies on no attacking line, so that the
    // castlings can reuse the answers.
    template <int32_t D>
    Move* plain_king_step(Move* out, uint64_t word, uint32_t s) const {
        const uint32_t to = s + D;
        const int32_t target = board[to];
        if (!may_land_on<Side>(target)) return out;
        if constexpr (F != Keep::All)
            if (target != own<Side ^ 1>(WHITE_KING) && memo->attacked(static_cast<int32_t>(to))) return out;
        return put_move(out, with_captured(with_to(word, to), target));
    }

    template <size_t... I>
    Move* plain_king(Move* out, uint64_t word, uint32_t s, std::index_sequence<I...>) const {
        ((out = plain_king_step<king_dirs[I]>(out, word, s)), ...);
        return out;
    }

    // One jump on the code itself, which also stops on a list entry that
    // names no man.
    Move* plain(Move* out, uint32_t s, int32_t code) const {
        const uint64_t word = move_word(s, code);
        switch (code) {
            case WHITE_PAWN:
            case BLACK_PAWN: return plain_pawn(out, word, s);
            case WHITE_KNIGHT:
            case BLACK_KNIGHT: return plain_knight(out, word, s, std::make_index_sequence<8>{});
            case WHITE_BISHOP:
            case BLACK_BISHOP: return plain_slider<CHECK_BY_BISHOP, 4>(out, word, s, std::make_index_sequence<4>{});
            case WHITE_ROOK:
            case BLACK_ROOK: return plain_slider<CHECK_BY_ROOK, 0>(out, word, s, std::make_index_sequence<4>{});
            case WHITE_QUEEN:
            case BLACK_QUEEN: return plain_slider<CHECK_BY_QUEEN, 0>(out, word, s, std::make_index_sequence<8>{});
            case WHITE_KING:
            case BLACK_KING: return plain_king(out, word, s, std::make_index_sequence<8>{});
            default: stop_on_illegal_piece(code, static_cast<int32_t>(s));
        }
    }

    Move* walk(Move* out, const KingSafety& k) const {
        for (uint32_t s = piece_list[Side][1]; s != LIST_END; s = piece_list[s][1]) {
            const int32_t code = board[s];
            const int32_t d0 = discovery_dir[s];
            if constexpr (F != Keep::Evasion) {
                const int32_t line = F == Keep::Safe ? pin_line[s] : 0;
                if ((d0 | line) == 0) {
                    out = plain(out, s, code);
                    continue;
                }
            }
            if (!is_man(code)) stop_on_illegal_piece(code, s);
            const ManRule rule = rule_for<F>(s, k);
            out = rule != FREE ? man<true>(out, s, code, d0, rule) : man<false>(out, s, code, d0, rule);
        }
        return out;
    }
};

template <Keep F>
Move* generate_men_moves(Move* out, const KingSafety& k, AttackMemo& memo) {
    if (side_to_move == WHITE) return Walker<F, WHITE>{king_square(BLACK), &memo}.walk(out, k);
    return Walker<F, BLACK>{king_square(WHITE), &memo}.walk(out, k);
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
    AttackMemo memo(side_to_move ^ 1);
    out = checked ? generate_men_moves<Keep::Evasion>(out, k, memo) : generate_men_moves<Keep::Safe>(out, k, memo);
    clear_king_safety(k);
    if (with_castling && !checked) out = generate_castling_moves(out, true, memo);
    return add_en_passant_pair(out, en_passant_first_offset, true);
}

}  // namespace

[[noreturn]] void generation::stop_on_illegal_piece(int32_t code, Square square) {
    std::printf("Illegal piece: %d at %d\n", code, square);
    print_board();
    std::exit(1);
}

void generate_moves() {
    compute_check_squares();
    AttackMemo memo(side_to_move ^ 1);
    Move* out = generate_men_moves<Keep::All>(list_start_of_ply(), KingSafety{}, memo);
    out = generate_castling_moves(out, false, memo);
    // White first from the pawn to the right of the taken pawn's file.
    out = add_en_passant_pair(out, side_to_move == WHITE ? 1 : -1, false);
    move_list_start[search_ply + 1] = out;
}

void generate_legal_moves() {
    compute_check_squares();
    Move* out = legal_walk(list_start_of_ply(), true, side_to_move == WHITE ? -1 : 1);
    move_list_start[search_ply + 1] = out;
}

// The replies are found from the men that actually check the king, not from
// the last move: a castling rook, a line opened through the square of a pawn
// taken en passant or a set-up position check as well as any other.
void generate_evasions() {
    compute_check_squares();
    Move* out = legal_walk(list_start_of_ply(), false, side_to_move == WHITE ? 1 : -1);
    move_list_start[search_ply + 1] = out;
}
