#include <cstring>

#include "board/board.h"
#include "frontend/frontend.h"

namespace {

// A lower-case file letter and a rank digit, or -1.
int32_t read_square(const char* text) {
    const char file = text[0];
    if (file < 'a' || file > 'h') return -1;
    const char rank = text[1];
    if (rank < '1' || rank > '8') return -1;
    return square_of(file - 'a', rank - '1');
}

int32_t promotion_of_letter(char letter) {
    switch (letter) {
        case 'q':
        case 'Q': return WHITE_QUEEN;
        case 'r':
        case 'R': return WHITE_ROOK;
        case 'b':
        case 'B': return WHITE_BISHOP;
        case 'n':
        case 'N': return WHITE_KNIGHT;
        default: return EMPTY;
    }
}

}  // namespace

char* write_square_move(Move move, char* buffer) {
    // Release 0.4.3 writes the same text in both protocols.
    const bool uci_text = uci_mode != 0 && !kRelease043;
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

const Move* find_square_move(const char* text) {
    // The to square is read only when the from square was, so a short text
    // is never read past its end.
    const int32_t from = read_square(text);
    const int32_t to = from < 0 ? -1 : read_square(text + 2);
    if (to < 0) return nullptr;
    const int32_t promotion = promotion_of_letter(text[4]);
    for (const Move* m = legal_move_list; m->from != 0; ++m) {
        const bool promotion_matches = promotion == EMPTY
                                           ? m->promotion == EMPTY
                                           : m->promotion == promotion || m->promotion == promotion + BLACK_OFFSET;
        if (m->from == from && m->to == to && promotion_matches) return m;
    }
    return nullptr;
}
