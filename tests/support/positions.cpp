/*
 * Turns FEN text, square names and coordinate text into positions and moves for the tests.
 * legal_move picks from the legal generator's list for the current ply, and play passes that move
 * to make_move. move_from reads the men off the board and checks no legality at all.
 */
#include "support/positions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "frontend/game_setup.h"

void setup(const char* fen) { ASSERT_EQ(set_up_game(fen), 0) << fen; }

Square sq(const char* name) { return square_of(name[0] - 'a', name[1] - '1'); }

std::string text_of(const Move& m) {
    char text[MOVE_TEXT_SIZE];
    return move_to_string(m, text);
}

std::vector<Move> generated(void (*generator)()) {
    generator();
    return {move_list_start[search_ply], move_list_start[search_ply + 1]};
}

Move legal_move(const char* coordinates) {
    if (std::strlen(coordinates) >= 4) {
        const int32_t from = sq(coordinates);
        const int32_t to = sq(coordinates + 2);
        // A fifth character is looked up in " PNBRQK" and its offset there becomes the promotion
        // kind, so 'q' gives 5; without a fifth character the promotion is EMPTY.
        const char* letter = coordinates[4] != '\0' ? std::strchr(" PNBRQK", std::toupper(static_cast<unsigned char>(coordinates[4]))) : nullptr;
        const int32_t promotion = letter != nullptr ? static_cast<int32_t>(letter - " PNBRQK") : EMPTY;
        const std::vector<Move> legal = generated(generate_legal_moves);
        // Castlings are accepted only in the second pass, so an ordinary move with the same
        // squares is taken first.
        for (const bool castling : {false, true})
            for (const Move& m : legal)
                if (m.from == from && m.to == to && kind_of(m.promotion) == promotion && is_castling(m) == castling)
                    return m;
    }
    ADD_FAILURE() << "no legal move " << coordinates;
    return Move{};
}

void play(const char* coordinates) {
    const Move m = legal_move(coordinates);
    if (m.from != 0) make_move(m);
}

void play(const std::vector<const char*>& moves) {
    for (const char* m : moves) play(m);
}

Move move_from(Square from, Square to, int32_t promotion) {
    Move m{};
    m.from = static_cast<uint8_t>(from);
    m.to = static_cast<uint8_t>(to);
    m.piece = board[from];
    m.captured = board[to];
    m.promotion = static_cast<uint8_t>(promotion);
    m.kind = KIND_NORMAL;
    // A king stepping two files from e1 or e8 is castling; landing on g1 or g8 makes it the short
    // one, any other square the long one.
    if (kind_of(m.piece) == KING && std::abs(to - from) == 2) {
        if (from == E1) m.kind = to == G1 ? KIND_WHITE_OO : KIND_WHITE_OOO;
        if (from == E8) m.kind = to == G8 ? KIND_BLACK_OO : KIND_BLACK_OOO;
    }
    // A pawn changing file onto an empty square can only be capturing en passant, so the captured
    // man is the enemy pawn, not the empty square.
    if (kind_of(m.piece) == PAWN && file_of(from) != file_of(to) && board[to] == EMPTY) {
        m.kind = KIND_EN_PASSANT;
        m.captured = m.piece == WHITE_PAWN ? BLACK_PAWN : WHITE_PAWN;
    }
    return m;
}
