/*
 * Reads a move in standard algebraic notation, matches it against the legal moves of the current
 * position and plays it only when exactly one fits. The text is parsed into a piece kind, an
 * optional origin file and rank, a target square and a promotion. Castling is read as a king move
 * to the c- or g-file of the home rank, so the generated castling move must have that target.
 */
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"

namespace {

// A letter's index plus one is taken as its piece kind, so N gives 2.
constexpr const char* kPieceLetters = "PNBRQK";
// Both cases count: the index modulo 4 plus WHITE_KNIGHT gives the white promotion piece, so 'q'
// at index 7 gives WHITE_KNIGHT + 3.
constexpr const char* kPromotionLetters = "NBRQnbrq";

bool is_file_letter(char c) { return c >= 'a' && c <= 'h'; }
bool is_rank_digit(char c) { return c >= '1' && c <= '8'; }

bool starts_with_any(const char* text, const char* const (&forms)[3]) {
    for (const char* form : forms)
        if (std::strncmp(text, form, std::strlen(form)) == 0) return true;
    return false;
}

}  // namespace

// Reads the English letters whatever the piece-letters setting; a promotion
// selects the move to the piece it names.
int32_t play_san_move(const char* text) {
    // No list can be generated above the last ply, nor a move recorded past
    // the end of the game record.
    if (search_ply >= MAX_PLY || game_record_full()) return 0;
    generate_legal_moves();
    const Colour side = side_to_move;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;

    PieceKind kind = PAWN;
    int32_t from_file = -1;
    int32_t from_rank = -1;
    int32_t to_file = -1;
    int32_t to_rank = -1;
    int32_t promotion = EMPTY;
    // The long forms are tested first because the short ones are their prefixes and would also
    // match O-O-O.
    if (starts_with_any(p, {"O-O-O", "0-0-0", "o-o-o"})) {
        kind = KING;
        to_file = 2;
        to_rank = side == WHITE ? 0 : 7;
    } else if (starts_with_any(p, {"O-O", "0-0", "o-o"})) {
        kind = KING;
        to_file = 6;
        to_rank = side == WHITE ? 0 : 7;
    } else {
        if (*p == '\0') {
            std::printf("Illegal piece!\n");
            return 0;
        }
        if (const char* letter = std::strchr(kPieceLetters, *p)) {
            kind = static_cast<PieceKind>(letter - kPieceLetters + 1);
            ++p;
        }
        if (is_file_letter(*p)) to_file = *p++ - 'a';
        if (is_rank_digit(*p)) to_rank = *p++ - '1';
        if (*p == '-' || *p == 'x') ++p;
        // A second square means the first one was the origin: in Nge2 the g becomes from_file 6
        // and e2 the target.
        if (is_file_letter(*p)) {
            from_file = to_file;
            from_rank = to_rank;
            to_file = *p++ - 'a';
            to_rank = -1;
            if (is_rank_digit(*p)) to_rank = *p++ - '1';
        }
        if (*p == '=') ++p;
        if (*p != '\0') {
            if (const char* letter = std::strchr(kPromotionLetters, *p)) {
                promotion = static_cast<int32_t>((letter - kPromotionLetters) % 4) + WHITE_KNIGHT;
                kind = PAWN;
            }
        }
        // A text without a full target square, such as a bare piece letter, matches nothing.
        if (to_file < 0 || to_rank < 0) return 0;
    }

    const int32_t offset = side == WHITE ? 0 : BLACK_OFFSET;
    const int32_t piece = kind + offset;
    const int32_t promotion_code = promotion == EMPTY ? EMPTY : promotion + offset;
    const int32_t to = square_of(to_file, to_rank);
    const Move* match = nullptr;
    int32_t matches = 0;
    for (const Move* m = move_list_start[search_ply]; m != move_list_start[search_ply + 1]; ++m) {
        if (m->to != to || m->piece != piece) continue;
        // King moves ignore any origin hint, since a side's single king leaves nothing to tell
        // apart.
        if (kind != KING) {
            if (from_file >= 0 && file_of(m->from) != from_file) continue;
            if (from_rank >= 0 && rank_of(m->from) != from_rank) continue;
        }
        if (promotion_code != EMPTY && m->promotion != promotion_code) continue;
        match = m;
        ++matches;
    }
    // No match and an ambiguous text both return 0 without making a move.
    if (matches != 1) return 0;
    make_move(*match);
    return 1;
}
