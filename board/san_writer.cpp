#include <cstring>

#include "board/board.h"
#include "board/move_text.h"
#include "board/movegen.h"

namespace {

constexpr const char* kEnglishLetters = "PNBRQK";

// The letter of a piece kind (1-6) from the piece-letters setting; a setting
// shorter than six letters keeps the English letters for the rest.
char piece_letter(int32_t kind) {
    if (std::strlen(piece_letters) >= static_cast<size_t>(kind)) return piece_letters[kind - 1];
    return kEnglishLetters[kind - 1];
}

}  // namespace

char* move_to_san(Move move, char* buffer) {
    if (move.kind == KIND_WHITE_OO || move.kind == KIND_BLACK_OO) return std::strcpy(buffer, "O-O");
    if (move.kind == KIND_WHITE_OOO || move.kind == KIND_BLACK_OOO) return std::strcpy(buffer, "O-O-O");
    char* p = buffer;
    const PieceKind kind = kind_of(move.piece);
    if (kind == PAWN) {
        if (move.captured != EMPTY) {
            *p++ = static_cast<char>('a' + file_of(move.from));
            *p++ = 'x';
        }
        square_name(move.to, p);
        p += 2;
        if (move.promotion != EMPTY) *p++ = piece_letter(kind_of(move.promotion));
        *p = '\0';
        return buffer;
    }

    if (search_ply >= MAX_PLY) return std::strcpy(buffer, "*");
    generate_legal_moves();
    bool found = false;
    bool other_file = false;
    bool same_file = false;
    bool same_rank = false;
    for (const Move* m = move_list_start[search_ply]; m != move_list_start[search_ply + 1]; ++m) {
        if (m->to != move.to) continue;
        if (m->from == move.from) {
            found = true;
        } else if (m->piece == move.piece) {
            if (file_of(m->from) != file_of(move.from)) other_file = true;
            else same_file = true;
            if (rank_of(m->from) == rank_of(move.from)) same_rank = true;
        }
    }
    if (!found) return std::strcpy(buffer, "*");
    *p++ = piece_letter(kind);
    // The file tells the pieces apart unless another shares it, then the
    // rank; when both are shared the whole square is written.
    if (other_file && (!same_file || same_rank)) *p++ = static_cast<char>('a' + file_of(move.from));
    if (same_file) *p++ = static_cast<char>('1' + rank_of(move.from));
    if (move.captured != EMPTY) *p++ = 'x';
    square_name(move.to, p);
    return buffer;
}
