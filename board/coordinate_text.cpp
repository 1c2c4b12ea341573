#include <cctype>
#include <cstring>

#include "board/board.h"
#include "board/move_text.h"
#include "board/status.h"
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

// The null move, or the two squares and a promotion letter.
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

// The first move of legal_move_list that a coordinate text names, or nullptr.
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

enum class CastlingRequest { None, Short, Long };

// Whether text starts with form, letter case ignored; a shorter text does not.
[[maybe_unused]] bool starts_with_ignoring_case(const char* text, const char* form) {
    for (; *form != '\0'; ++text, ++form)
        if (std::toupper(static_cast<unsigned char>(*text)) != *form) return false;
    return true;
}

// The long form is tried first, so that "O-O-O" is never read as "O-O".
[[maybe_unused]] CastlingRequest castling_request(const char* text) {
    if (starts_with_ignoring_case(text, "O-O-O")) return CastlingRequest::Long;
    if (starts_with_ignoring_case(text, "O-O")) return CastlingRequest::Short;
    return CastlingRequest::None;
}

[[maybe_unused]] const Move* find_castling(CastlingRequest request) {
    for (const Move* m = legal_move_list; m->from != 0; ++m) {
        const bool is_short = m->kind == KIND_WHITE_OO || m->kind == KIND_BLACK_OO;
        const bool is_long = m->kind == KIND_WHITE_OOO || m->kind == KIND_BLACK_OOO;
        if (request == CastlingRequest::Short ? is_short : is_long) return m;
    }
    return nullptr;
}

// The Chess960 build reads a castling by its side too.
const Move* find_move_of_text(const char* text) {
    if constexpr (kChess960) {
        const CastlingRequest request = castling_request(text);
        if (request != CastlingRequest::None) return find_castling(request);
    }
    return find_square_move(text);
}

}  // namespace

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

int32_t parse_move(const char* text) {
    if (const Move* m = find_move_of_text(text)) {
        user_move = *m;
        return 1;
    }
    print_illegal_move_report();
    return 0;
}
