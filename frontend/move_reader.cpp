#include "frontend/move_reader.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <iterator>

#include "board/board.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "search/search.h"

namespace {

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

// What parse_move prints when no legal move matches.
void print_illegal_move_report() {
    std::printf("Legal moves:\n");
    char text[MOVE_TEXT_SIZE];
    for (const Move* m = legal_move_list; m->from != 0; ++m) std::printf("%s\n", move_to_string(*m, text));
    if constexpr (kRelease043) return;
    print_board_of(legal_list_board);
    std::printf("Hashkey: %" PRIx64 "\n", legal_list_key);
}

}  // namespace

void collect_legal_moves() {
    reset_search();
    generate_legal_moves();
    static_assert(MOVES_PER_PLY_BOUND < LEGAL_MOVE_LIST_SIZE, "a legal list and its end mark must fit");
    Move* const end = std::copy(move_list_start[0], move_list_start[1], legal_move_list);
    end->from = 0;
    std::copy(std::begin(board), std::end(board), legal_list_board);
    legal_list_key = current_record().hash_key;
}

int32_t parse_move(const char* text) {
    if (const Move* m = find_move_of_text(text)) {
        user_move = *m;
        return 1;
    }
    print_illegal_move_report();
    return 0;
}
