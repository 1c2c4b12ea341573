#include <algorithm>

#include "board/board.h"
#include "board/keys.h"
#include "board/make.h"
#include "board/movegen.h"
#include "board/piece_values.h"
#include "board/square_tables.h"

namespace {

// The search reads the move that led to its root, and the position before it.
constexpr int32_t RECORDS_KEPT_MIN = 2;

}  // namespace

void build_piece_lists() {
    for (int32_t s = A1; s <= H8; ++s) {
        if (board[s] == WHITE_KING) piece_list[WHITE][1] = static_cast<uint8_t>(s);
        if (board[s] == BLACK_KING) piece_list[BLACK][1] = static_cast<uint8_t>(s);
    }
    uint8_t tail[2] = {piece_list[WHITE][1], piece_list[BLACK][1]};
    piece_list[tail[WHITE]][0] = WHITE;
    piece_list[tail[WHITE]][1] = LIST_END;
    piece_list[tail[BLACK]][0] = BLACK;
    piece_list[tail[BLACK]][1] = LIST_END;
    for (int32_t s = A1; s <= H8; ++s) {
        const int32_t code = board[s];
        if (!is_man(code) || code == WHITE_KING || code == BLACK_KING) continue;
        const Colour side = colour_of(code);
        piece_list[tail[side]][1] = static_cast<uint8_t>(s);
        piece_list[s][0] = tail[side];
        piece_list[s][1] = LIST_END;
        tail[side] = static_cast<uint8_t>(s);
    }
}

void setup_position_state() {
    search_ply = 0;
    game_ply = 0;
    dropped_plies = 0;
    // Every ply's list starts at the bottom until a generator below it sets
    // it, so a list made at a ply whose lower plies made none stays in bounds.
    for (Move*& start : move_list_start) start = move_stack;

    PositionRecord& r = position_stack[0];
    r.fifty_counter = 0;
    r.ep_square = 0;

    for (int32_t i = 0; i < 2; ++i) {
        r.men[i] = 1;
        r.pawns[i] = 0;
        r.material[i] = 0;
        r.pst_sum[i] = 0;
    }
    for (int32_t s = A1; s <= H8; ++s) {
        const int32_t code = board[s];
        if (!is_man(code)) continue;
        const int32_t index = colour_of(code) == side_to_move ? 0 : 1;
        r.pst_sum[index] += pst[code][s];
        if (kind_of(code) == KING) continue;
        r.men[index] += 1;
        if (kind_of(code) == PAWN) r.pawns[index] += 1;
        r.material[index] += piece_value[code];
    }
    build_piece_lists();
    r.hash_key = compute_hash_key();
    r.pawn_key = compute_pawn_key();
}

Colour root_side() { return (search_ply & 1) == 0 ? side_to_move : 1 - side_to_move; }

void compact_game_record() {
    const int32_t behind = std::min(game_ply, std::max<int32_t>(current_record().fifty_counter, RECORDS_KEPT_MIN));
    const int32_t first = game_ply - behind;
    // The record after the current one goes along: the clock commands write
    // the clocks of the next move into it.
    std::copy(position_stack + first, position_stack + game_ply + 2, position_stack);
    dropped_plies += first;
    game_ply = behind;
}

void make_game_move(Move m) {
    if (game_record_full()) compact_game_record();
    make_move(m);
    search_ply = 0;
}

void unmake_game_move(const Move& m) {
    unmake_move(m);
    search_ply = 0;
}
