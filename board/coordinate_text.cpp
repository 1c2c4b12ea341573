#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "board/move_text.h"
#include "board/precondition.h"

namespace {

// The null move, or the two squares and a promotion letter.
char* write_square_move(Move move, char* buffer) {
    // Release 0.4.3 writes the same text in both protocols.
    const bool uci_text = uci_move_text != 0 && !kRelease043;
    if (move.from == 0) {
        std::strcpy(buffer, uci_text ? "0000" : "-");
        return buffer;
    }
    square_name(move.from, buffer);
    square_name(move.to, buffer + 2);
    char* end = buffer + 4;
    if (move.promotion != EMPTY) *end++ = (uci_text ? " pnbrqkpnbrqk" : " PNBRQKPNBRQK")[move.promotion];
    *end = '\0';
    return buffer;
}

}  // namespace

char* square_name(Square square, char* buffer) {
    check_precondition(is_playing_square(square), "square_name takes a square of the board");
    buffer[0] = static_cast<char>('a' + file_of(square));
    buffer[1] = static_cast<char>('1' + rank_of(square));
    buffer[2] = '\0';
    return buffer;
}

Square read_square(const char* text) {
    const char file = text[0];
    if (file < 'a' || file > 'h') return -1;
    const char rank = text[1];
    if (rank < '1' || rank > '8') return -1;
    return square_of(file - 'a', rank - '1');
}

// The Chess960 build writes a castling by its side alone: the squares of a
// castling in which the king does not move, or moves like an ordinary king
// move, say nothing.
char* move_to_string(Move move, char* buffer) {
    if constexpr (kChess960) {
        if (move.kind == KIND_WHITE_OO || move.kind == KIND_BLACK_OO) return std::strcpy(buffer, "O-O");
        if (move.kind == KIND_WHITE_OOO || move.kind == KIND_BLACK_OOO) return std::strcpy(buffer, "O-O-O");
    }
    return write_square_move(move, buffer);
}

void print_move(Move move) {
    char text[MOVE_TEXT_SIZE];
    std::fputs(move_to_string(move, text), stdout);
}
