/*
 * Appends the side to move's quiet checking moves to the current ply's list and sets where the
 * next ply's list starts. generate_checks fills check_squares, then CheckWalker walks the piece
 * list once, reading check_squares for direct checks and each origin's discovery_dir for
 * discovered ones.
 */
#include <cstdlib>

#include "board/attack.h"
#include "board/board.h"
#include "board/generation.h"
#include "board/movegen.h"

// Quiet moves that give check, for the quiescence search: moves onto empty
// squares whose destination carries the man's check bit, or that take a man
// off a line between the enemy king and an own slider. A promotion push is a
// queen promotion only (the captures list holds it as well).

namespace {

using namespace generation;

template <Colour Side>
struct CheckWalker {
    Move* out;

    void add(Square from, Square to, int32_t piece, int32_t promotion) {
        *out++ = make_record(from, to, piece, EMPTY, promotion, KIND_NORMAL, true);
    }

    void pawn_push(Square from, Square to, int32_t d0) {
        // A push is dropped only when it neither lands on a pawn-check square nor leaves a
        // discovery line; a line of 16, the pawn's own file, stays blocked after either push.
        if ((check_squares[to] & CHECK_BY_PAWN) == 0 && (d0 == 0 || d0 == 16)) return;
        const bool last_rank = Side == WHITE ? to >= A8 : to < A2;
        add(from, to, own<Side>(WHITE_PAWN), last_rank ? own<Side>(WHITE_QUEEN) : EMPTY);
    }

    void pawn(Square s, int32_t d0) {
        constexpr int32_t up = Side == WHITE ? 16 : -16;
        // Both pushes need the square ahead empty.
        if (board[s + up] != EMPTY) return;
        pawn_push(s, s + up, d0);
        const bool on_start_rank = Side == WHITE ? s < A3 : s >= A7;
        if (on_start_rank && board[s + 2 * up] == EMPTY) pawn_push(s, s + 2 * up, d0);
    }

    void walk() {
        for (int32_t s = piece_list[Side][1]; s != LIST_END; s = piece_list[s][1]) {
            const int32_t code = board[s];
            if (!is_man(code)) stop_on_illegal_piece(code, s);
            const int32_t d0 = discovery_dir[s];
            const PieceKind kind = kind_of(code);
            switch (kind) {
                case PAWN: pawn(s, d0); break;
                case KNIGHT:
                    for (int32_t d : knight_dirs)
                        if (board[s + d] == EMPTY && (d0 != 0 || (check_squares[s + d] & CHECK_BY_KNIGHT) != 0))
                            add(s, s + d, code, EMPTY);
                    break;
                case KING:
                    // A king never checks by itself, so only moves off its discovery line are
                    // kept.
                    if (d0 == 0) break;
                    for (int32_t d : king_dirs)
                        if (d0 != std::abs(d) && board[s + d] == EMPTY) add(s, s + d, code, EMPTY);
                    break;
                default: {
                    const uint8_t bit = check_bit_of_kind[kind];
                    const std::span<const int32_t> dirs =
                        kind == BISHOP ? bishop_dirs : kind == ROOK ? rook_dirs : queen_dirs;
                    for (int32_t d : dirs) {
                        // A slider moving along its discovery line keeps it blocked; any other
                        // direction opens it.
                        const bool discovers = d0 != 0 && d0 != std::abs(d);
                        for (int32_t to = s + d; board[to] == EMPTY; to += d)
                            if (discovers || (check_squares[to] & bit) != 0) add(s, to, code, EMPTY);
                    }
                    break;
                }
            }
        }
    }
};

template <Colour Side>
Move* walk_checks(Move* out) {
    CheckWalker<Side> w{out};
    w.walk();
    return w.out;
}

}  // namespace

void generate_checks() {
    compute_check_squares();
    Move* const begin = list_start_of_ply();
    // The end of this ply's moves becomes the start of the next ply's list.
    move_list_start[search_ply + 1] = side_to_move == WHITE ? walk_checks<WHITE>(begin) : walk_checks<BLACK>(begin);
}
