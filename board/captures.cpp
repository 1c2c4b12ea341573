/*
 * Generates the side to move's captures and queen promotions into the current ply's list and sets
 * where the next ply's list starts. CaptureWalker walks the side's piece list, steps or slides
 * each man onto enemy men, and appends each kept move through make_record. With kRelease043 set,
 * check_squares is filled first, since the walker reads it with discovery_dir to mark checks.
 */
#include <cstdlib>

#include "board/attack.h"
#include "board/board.h"
#include "board/exchange_table.h"
#include "board/generation.h"
#include "board/movegen.h"
#include "board/piece_values.h"

// Captures and queen promotions for the quiescence search. A capture of a
// man worth less than the capturer is kept only when the exchange table,
// read with the attack bytes of the last evaluation, says the man is lost;
// release 0.4.3 also keeps it when it gives check, and flags its moves.

namespace {

using namespace generation;

template <Colour Side>
struct CaptureWalker {
    Move* out;
    int32_t enemy_king;

    // When false, gives_check stays false and no check table is read.
    static constexpr bool kFlags = kRelease043;

    void add(Square from, Square to, int32_t piece, int32_t captured, int32_t promotion, bool gives_check) {
        *out++ = make_record(from, to, piece, captured, promotion, KIND_NORMAL, gives_check);
    }

    void pawn_move(Square from, Square to, int32_t captured, int32_t step) {
        const bool last_rank = Side == WHITE ? to >= A8 : to < A2;
        const int32_t promotion = last_rank ? own<Side>(WHITE_QUEEN) : EMPTY;
        bool gives_check = false;
        if constexpr (kFlags) {
            if (last_rank) {
                gives_check = promotion_gives_check(from, to, promotion, enemy_king);
            } else {
                const int32_t d0 = discovery_dir[from];
                // A pawn checks by landing on a square marked for pawn checks, or by leaving its
                // discovery line in any direction but the line's own.
                gives_check = (check_squares[to] & CHECK_BY_PAWN) != 0 || (d0 != 0 && d0 != step);
            }
        }
        add(from, to, own<Side>(WHITE_PAWN), captured, promotion, gives_check);
    }

    void pawn(Square s) {
        constexpr int32_t up = Side == WHITE ? 16 : -16;
        // For White up is 16 and the steps are 17 and 15; for Black they are -15 and -17. Their
        // absolute value is what pawn_move compares with the discovery line.
        for (int32_t diagonal : {up + up / 16, up - up / 16})
            if (is_enemy<Side>(board[s + diagonal])) pawn_move(s, s + diagonal, board[s + diagonal], std::abs(diagonal));
        // A straight push is taken only past this bound and onto an empty square, and it passes
        // step 16, the file.
        const bool on_seventh = Side == WHITE ? s > 159 : s < 88;
        if (on_seventh && board[s + up] == EMPTY) pawn_move(s, s + up, EMPTY, 16);
    }

    // The material filter of a capture by a piece (not a pawn).
    void capture(Square from, Square to, int32_t piece, int32_t step) {
        const int32_t captured = board[to];
        bool gives_check = false;
        if constexpr (kFlags) {
            const int32_t d0 = discovery_dir[from];
            gives_check = (check_squares[to] & check_bit_of_kind[kind_of(piece)]) != 0 || (d0 != 0 && d0 != step);
        }
        // A queen taking a pawn, for example, fails the value test and is kept only if it checks
        // or the table reads nonzero for a pawn under those attack bytes.
        const bool worth_it = piece_value[captured] >= piece_value[piece] || (kFlags && gives_check) ||
                              exchange_table[captured][white_attacks[to]][black_attacks[to]] != 0;
        if (worth_it) add(from, to, piece, captured, EMPTY, gives_check);
    }

    void walk() {
        // The list is linked through field 1 and ends at LIST_END; an entry not holding a man is
        // skipped.
        for (int32_t s = piece_list[Side][1]; s != LIST_END; s = piece_list[s][1]) {
            const int32_t code = board[s];
            if (!is_man(code)) continue;
            const PieceKind kind = kind_of(code);
            if (kind == PAWN) {
                pawn(s);
            } else if (kind == KNIGHT) {
                // A knight's jump is never a line step: 0 never matches a discovery line.
                for (int32_t d : knight_dirs)
                    if (is_enemy<Side>(board[s + d])) capture(s, s + d, code, 0);
            } else if (kind == KING) {
                for (int32_t d : king_dirs)
                    if (is_enemy<Side>(board[s + d])) capture(s, s + d, code, std::abs(d));
            } else {
                const std::span<const int32_t> dirs =
                    kind == BISHOP ? bishop_dirs : kind == ROOK ? rook_dirs : queen_dirs;
                for (int32_t d : dirs) {
                    int32_t to = s + d;
                    while (board[to] == EMPTY) to += d;
                    if (is_enemy<Side>(board[to])) capture(s, to, code, std::abs(d));
                }
            }
        }
    }
};

template <Colour Side>
Move* walk_captures(Move* out) {
    CaptureWalker<Side> w{out, king_square(Side ^ 1)};
    w.walk();
    return w.out;
}

}  // namespace

void generate_captures() {
    if constexpr (kRelease043) compute_check_squares();
    // The exchange table lookup in capture reads white_attacks and black_attacks, so they must
    // belong to this position.
    check_precondition(attack_bytes_current(), "generate_captures reads the attack bytes of its own position");
    Move* const begin = list_start_of_ply();
    move_list_start[search_ply + 1] = side_to_move == WHITE ? walk_captures<WHITE>(begin) : walk_captures<BLACK>(begin);
}
