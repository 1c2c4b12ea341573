#include "board/board.h"
#include "book/book.h"

uint32_t pack_book_move(const Move& move) {
    return static_cast<uint32_t>(board_to_64[move.from]) |
           static_cast<uint32_t>(board_to_64[move.to]) << BOOK_TO_SHIFT |
           static_cast<uint32_t>(move.piece) << BOOK_PIECE_SHIFT |
           static_cast<uint32_t>(move.promotion) << BOOK_PROMOTION_SHIFT;
}

// The fields are seven bits wide, but only 0-63 name squares; anything else
// comes from a damaged file and names none.
int32_t book_code_square(uint32_t code, int32_t shift) {
    const uint32_t field = (code >> shift) & BOOK_SQUARE_MASK;
    return field < 64 ? sq64_to_board[field] : 0;
}

// Only a pawn's code leaves bit 17 to the promotion, so a lone bit 17 is a
// black man's, and names no promotion; nor does anything a damaged file holds
// there that is no piece a pawn becomes.
int32_t book_code_promotion(uint32_t code) {
    const int32_t field = static_cast<int32_t>((code >> BOOK_PROMOTION_SHIFT) & BOOK_PROMOTION_MASK);
    const PieceKind kind = kind_of(field);
    return field != EMPTY && kind >= KNIGHT && kind <= QUEEN ? field : EMPTY;
}

// Byte by byte, so the files are the same on every host.
void write_record_bytes(std::FILE* file, uint32_t value, int32_t byte_count) {
    for (int32_t i = 0; i < byte_count; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

bool read_record_bytes(std::FILE* file, uint32_t* value, int32_t byte_count) {
    uint32_t v = 0;
    for (int32_t i = 0; i < byte_count; ++i) {
        const int c = std::fgetc(file);
        if (c == EOF) return false;
        v |= static_cast<uint32_t>(c) << (8 * i);
    }
    *value = v;
    return true;
}
