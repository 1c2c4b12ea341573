/*
 * Scores two patterns from one side's view, with squares named as White's and mapped through
 * side_square. A bishop on a7 or h7 whose escape square, b6 or g6, holds an enemy pawn that see
 * does not rate above 0 costs 150. A rook shut in beside its king costs 64, or 94 in one h-file
 * case, when that side has a pawn on the rook's file and lost flags are set. with_side turns a
 * runtime side into the templates' side argument; the balance calls them directly and subtracts
 * black's terms from white's.
 */
#include <cstdint>
#include <utility>

#include "board/board.h"
#include "eval/eval.h"
#include "eval/sides.h"
#include "eval/trapped_pieces.h"

namespace {

int32_t trapped_bishops_of(auto side) {
    const int32_t bishop = own_piece(side, WHITE_BISHOP);
    const int32_t enemy_pawn = own_piece(1 - side, WHITE_PAWN);
    int32_t v = 0;
    for (const auto& [corner, pawn] : {std::pair{A7, B6}, std::pair{H7, G6}}) {
        const int32_t from = side_square(side, corner);
        const int32_t to = side_square(side, pawn);
        // A capture of the pawn that see rates at 0 or less gives the bishop no way out.
        if (board[from] == bishop && board[to] == enemy_pawn && see(from, to) <= 0) v -= 150;
    }
    return v;
}

int32_t shut_in_rooks_of(auto side, const PawnHashEntry& e) {
    const int32_t k = king_square(side);
    const int32_t rook = own_piece(side, WHITE_ROOK);
    const int32_t pawn = own_piece(side, WHITE_PAWN);
    // Of the pawn file bits, 0x80 is tested with the h-side rook and 1 with the a-side rook.
    const int32_t files = e.pawn_files[side];
    const auto on = [side](int32_t white_square) { return board[side_square(side, white_square)]; };
    const auto lost = [side](int32_t white_bit) {
        // Only the Chess960 build asks whether castling could still free the rook.
        if constexpr (!kChess960) return true;
        // Black's lost-castling flags sit two bits above white's.
        return (current_record().castling_lost & (side == WHITE ? white_bit : white_bit << 2)) != 0;
    };
    if ((k == side_square(side, F1) || k == side_square(side, G1)) && (on(H1) == rook || on(H2) == rook) && (files & 0x80) != 0 &&
        lost(LOST_WHITE_OO))
        return on(H2) == pawn && on(G2) == EMPTY && on(H3) == own_piece(1 - side, WHITE_BISHOP) ? -94 : -64;
    // Queenside: king on c1 or b1 with a rook on a1, a2 or b1.
    if ((k == side_square(side, C1) || k == side_square(side, B1)) && (on(A1) == rook || on(A2) == rook || on(B1) == rook) &&
        (files & 1) != 0 && lost(LOST_WHITE_OOO))
        return -64;
    return 0;
}

}  // namespace

int32_t trapped_bishops(int32_t side) {
    return with_side(side, [&](auto s) { return trapped_bishops_of(s); });
}

int32_t shut_in_rooks(int32_t side, const PawnHashEntry& e) {
    return with_side(side, [&](auto s) { return shut_in_rooks_of(s, e); });
}

int32_t trapped_and_shut_in_balance(const PawnHashEntry& e) {
    return trapped_bishops_of(WHITE_SIDE) - trapped_bishops_of(BLACK_SIDE) + shut_in_rooks_of(WHITE_SIDE, e) -
           shut_in_rooks_of(BLACK_SIDE, e);
}
