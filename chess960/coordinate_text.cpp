#include <cctype>
#include <cstring>

#include "board/board.h"

namespace {

enum class CastlingRequest { None, Short, Long };

// Whether text starts with form, letter case ignored; a shorter text does not.
bool starts_with_ignoring_case(const char* text, const char* form) {
    for (; *form != '\0'; ++text, ++form)
        if (std::toupper(static_cast<unsigned char>(*text)) != *form) return false;
    return true;
}

// The long form is tried first, so that "O-O-O" is never read as "O-O".
CastlingRequest castling_request(const char* text) {
    if (starts_with_ignoring_case(text, "O-O-O")) return CastlingRequest::Long;
    if (starts_with_ignoring_case(text, "O-O")) return CastlingRequest::Short;
    return CastlingRequest::None;
}

const Move* find_castling(CastlingRequest request) {
    for (const Move* m = legal_move_list; m->from != 0; ++m) {
        const bool is_short = m->kind == KIND_WHITE_OO || m->kind == KIND_BLACK_OO;
        const bool is_long = m->kind == KIND_WHITE_OOO || m->kind == KIND_BLACK_OOO;
        if (request == CastlingRequest::Short ? is_short : is_long) return m;
    }
    return nullptr;
}

}  // namespace

// Castling is written by its side alone: the squares of a castling in which
// the king does not move, or moves like an ordinary king move, say nothing.
char* move_to_string(Move move, char* buffer) {
    if (move.kind == KIND_WHITE_OO || move.kind == KIND_BLACK_OO) return std::strcpy(buffer, "O-O");
    if (move.kind == KIND_WHITE_OOO || move.kind == KIND_BLACK_OOO) return std::strcpy(buffer, "O-O-O");
    return write_square_move(move, buffer);
}

int32_t parse_move(const char* text) {
    const CastlingRequest request = castling_request(text);
    const Move* m = request == CastlingRequest::None ? find_square_move(text) : find_castling(request);
    if (m != nullptr) {
        user_move = *m;
        return 1;
    }
    print_illegal_move_report();
    return 0;
}
