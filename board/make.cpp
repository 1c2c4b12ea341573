#include "board/board.h"
#include "eval/eval.h"

namespace {

// The man keeps its place in its list; only the square that names it changes.
void relink_moved_man(int32_t from, int32_t to) {
    piece_list[to][0] = piece_list[from][0];
    piece_list[to][1] = piece_list[from][1];
    piece_list[piece_list[to][0]][1] = static_cast<uint8_t>(to);
    piece_list[piece_list[to][1]][0] = static_cast<uint8_t>(to);
}

void unlink_man(int32_t square) {
    piece_list[piece_list[square][0]][1] = piece_list[square][1];
    piece_list[piece_list[square][1]][0] = piece_list[square][0];
}

// A man given back by an unmade capture goes directly behind its king; a
// king taken by a pseudo-legal move goes back to the head of its list.
void relink_taken_man(int32_t square, int32_t side) {
    const int32_t anchor = kind_of(board[square]) == WHITE_KING ? side : piece_list[side][1];
    const int32_t after = piece_list[anchor][1];
    piece_list[square][0] = static_cast<uint8_t>(anchor);
    piece_list[square][1] = static_cast<uint8_t>(after);
    piece_list[after][0] = static_cast<uint8_t>(square);
    piece_list[anchor][1] = static_cast<uint8_t>(square);
}

struct CastlingSquares {
    int32_t king;
    int32_t king_from;
    int32_t king_to;
    int32_t rook;
    int32_t rook_from;
    int32_t rook_to;
    uint8_t lost_bits;
};

constexpr CastlingSquares castling_squares(int32_t kind) {
    switch (kind) {
        case KIND_WHITE_OO: return {WHITE_KING, E1, G1, WHITE_ROOK, H1, F1, LOST_WHITE_OO | LOST_WHITE_OOO};
        case KIND_WHITE_OOO: return {WHITE_KING, E1, C1, WHITE_ROOK, A1, D1, LOST_WHITE_OO | LOST_WHITE_OOO};
        case KIND_BLACK_OO: return {BLACK_KING, E8, G8, BLACK_ROOK, H8, F8, LOST_BLACK_OO | LOST_BLACK_OOO};
        default: return {BLACK_KING, E8, C8, BLACK_ROOK, A8, D8, LOST_BLACK_OO | LOST_BLACK_OOO};
    }
}

// Castling rights lost by a man leaving one of the six origin squares.
constexpr uint8_t rights_lost_from(int32_t from) {
    switch (from) {
        case E1: return LOST_WHITE_OO | LOST_WHITE_OOO;
        case H1: return LOST_WHITE_OO;
        case A1: return LOST_WHITE_OOO;
        case E8: return LOST_BLACK_OO | LOST_BLACK_OOO;
        case H8: return LOST_BLACK_OO;
        case A8: return LOST_BLACK_OOO;
        default: return 0;
    }
}

int32_t en_passant_victim_square(int32_t ep_square, int32_t mover) {
    return mover == WHITE ? ep_square - 16 : ep_square + 16;
}

}  // namespace

void make_move(const Move& move_in) {
    const Move m = move_in;
    PositionRecord& old_record = position_stack[game_ply];
    old_record.move_played = m;
    ++game_ply;
    PositionRecord& r = position_stack[game_ply];

    r.fifty_counter = static_cast<uint8_t>(old_record.fifty_counter + 1);
    r.castling_lost = old_record.castling_lost;
    for (int32_t i = 0; i < 2; ++i) {
        r.material[i] = old_record.material[1 - i];
        r.pawns[i] = old_record.pawns[1 - i];
        r.men[i] = old_record.men[1 - i];
        r.pst_sum[i] = old_record.pst_sum[1 - i];
    }
    ++search_ply;

    const int32_t from = m.from;
    const int32_t to = m.to;
    if (is_castling(m)) {
        const CastlingSquares c = castling_squares(m.kind);
        r.pst_sum[1] += pst[c.king][c.king_to] - pst[c.king][c.king_from] + pst[c.rook][c.rook_to] -
                        pst[c.rook][c.rook_from];
        relink_moved_man(c.king_from, c.king_to);
        relink_moved_man(c.rook_from, c.rook_to);
        board[c.king_from] = EMPTY;
        board[c.rook_from] = EMPTY;
        board[c.king_to] = static_cast<uint8_t>(c.king);
        board[c.rook_to] = static_cast<uint8_t>(c.rook);
        r.castling_lost |= c.lost_bits;
        r.fifty_counter = 0;
    } else if (m.kind == KIND_EN_PASSANT) {
        const int32_t victim = en_passant_victim_square(old_record.ep_square, side_to_move);
        r.pst_sum[1] += pst[m.piece][to] - pst[m.piece][from];
        r.pst_sum[0] -= pst[m.captured][victim];
        r.fifty_counter = 0;
        r.pawns[0] -= 1;
        r.material[0] -= piece_value[m.captured];
        r.men[0] -= 1;
        unlink_man(victim);
        relink_moved_man(from, to);
        board[victim] = EMPTY;
        board[from] = EMPTY;
        board[to] = m.piece;
    } else {
        r.pst_sum[1] += pst[m.piece][to] - pst[m.piece][from];
        if (m.captured != EMPTY) {
            r.pst_sum[0] -= pst[m.captured][to];
            r.material[0] -= piece_value[m.captured];
            r.men[0] -= 1;
            if (kind_of(m.captured) == WHITE_PAWN) r.pawns[0] -= 1;
            r.fifty_counter = 0;
            unlink_man(to);
        } else if (kind_of(m.piece) == WHITE_PAWN) {
            r.fifty_counter = 0;
        }
        relink_moved_man(from, to);
        if (m.promotion != EMPTY) {
            r.pawns[1] -= 1;
            r.pst_sum[1] += pst[m.promotion][to] - pst[m.piece][to];
            r.material[1] += piece_value[m.promotion] - piece_value[WHITE_PAWN];
            board[to] = m.promotion;
        } else {
            board[to] = m.piece;
        }
        board[from] = EMPTY;
        r.castling_lost |= rights_lost_from(from);
    }

    if (m.piece == WHITE_PAWN && to == from + 32)
        r.ep_square = static_cast<uint8_t>(from + 16);
    else if (m.piece == BLACK_PAWN && to == from - 32)
        r.ep_square = static_cast<uint8_t>(from - 16);
    else
        r.ep_square = 0;

    r.hash_key = update_key_for_move(old_record.hash_key, &m);
    r.pawn_key = update_pawn_key_for_move(old_record.pawn_key, &m);
    side_to_move = 1 - side_to_move;
    // The taken pawn is not on the destination, which the key updates assume.
    if (m.kind == KIND_EN_PASSANT) {
        r.hash_key = compute_hash_key();
        r.pawn_key = compute_pawn_key();
    }
}

void unmake_move(const Move& move_in) {
    const Move m = move_in;
    --search_ply;
    side_to_move = 1 - side_to_move;
    --game_ply;

    const int32_t from = m.from;
    const int32_t to = m.to;
    if (is_castling(m)) {
        const CastlingSquares c = castling_squares(m.kind);
        board[c.king_to] = EMPTY;
        board[c.rook_to] = EMPTY;
        board[c.king_from] = static_cast<uint8_t>(c.king);
        board[c.rook_from] = static_cast<uint8_t>(c.rook);
        relink_moved_man(c.king_to, c.king_from);
        relink_moved_man(c.rook_to, c.rook_from);
    } else if (m.kind == KIND_EN_PASSANT) {
        const int32_t victim = en_passant_victim_square(position_stack[game_ply].ep_square, side_to_move);
        board[from] = m.piece;
        board[to] = EMPTY;
        board[victim] = m.captured;
        relink_moved_man(to, from);
        relink_taken_man(victim, 1 - side_to_move);
    } else {
        board[from] = m.piece;
        board[to] = m.captured;
        relink_moved_man(to, from);
        if (m.captured != EMPTY) relink_taken_man(to, 1 - side_to_move);
    }
}
