#include "board/board.h"
#include "board/castling.h"
#include "board/fen.h"

namespace {

// Only the first run of non-blank characters after the side letter counts:
// EPD operations further on may contain the same letters. A letter grants
// its right however often it stands there.
void read_castling_letters(const char* text) {
    PositionRecord& r = position_stack[0];
    r.castling_lost = LOST_ALL;
    for (const char c : fen_field(text)) {
        switch (c) {
            case 'K': r.castling_lost &= ~LOST_WHITE_OO; break;
            case 'Q': r.castling_lost &= ~LOST_WHITE_OOO; break;
            case 'k': r.castling_lost &= ~LOST_BLACK_OO; break;
            case 'q': r.castling_lost &= ~LOST_BLACK_OOO; break;
            default: break;
        }
    }
}

struct NamedRight {
    int32_t kind;  // 0: the letter names no right
    int32_t rook;  // the rook's square, NO_ROOK_ORIGIN when none stands there
};

int32_t first_rank(Colour side) { return side == WHITE ? 0 : 7; }
int32_t rook_of(Colour side) { return side == WHITE ? WHITE_ROOK : BLACK_ROOK; }

// K, Q, k and q name the rook furthest out on that side of the king, as
// X-FEN has it; a rook nearer the king is named by its file instead. The
// walk stays on the king's rank, and a king off its first rank has no rook
// to castle with.
NamedRight right_of_side_letter(Colour side, bool short_side) {
    const int32_t king = king_square(side);
    const int32_t kind = castling_kind(side, short_side);
    if (rank_of(king) != first_rank(side)) return {kind, NO_ROOK_ORIGIN};
    int32_t rook = NO_ROOK_ORIGIN;
    const int32_t step = short_side ? 1 : -1;
    for (int32_t s = king + step; board[s] != OFF_BOARD; s += step)
        if (board[s] == rook_of(side)) rook = s;
    return {kind, rook};
}

// A file letter (Shredder-FEN, or X-FEN for an inner rook) names the rook
// on that file of the king's first rank; the side of the king it stands on
// tells the castling.
NamedRight right_of_file_letter(Colour side, int32_t file) {
    const int32_t king = king_square(side);
    if (file == file_of(king)) return {0, NO_ROOK_ORIGIN};
    const int32_t kind = castling_kind(side, file > file_of(king));
    const Square square = square_of(file, first_rank(side));
    if (rank_of(king) != first_rank(side) || board[square] != rook_of(side)) return {kind, NO_ROOK_ORIGIN};
    return {kind, square};
}

NamedRight right_named_by(char c) {
    switch (c) {
        case 'K': return right_of_side_letter(WHITE, true);
        case 'Q': return right_of_side_letter(WHITE, false);
        case 'k': return right_of_side_letter(BLACK, true);
        case 'q': return right_of_side_letter(BLACK, false);
        default: break;
    }
    if (c >= 'A' && c <= 'H') return right_of_file_letter(WHITE, c - 'A');
    if (c >= 'a' && c <= 'h') return right_of_file_letter(BLACK, c - 'a');
    return {0, NO_ROOK_ORIGIN};
}

// Each letter of the field names a right and the rook it castles with; the
// right takes its king's square and that rook's square as the squares its
// castling starts from. A right without a rook to castle with is no right,
// and a right once granted is not taken back by a later letter.
[[maybe_unused]] void read_named_rights(const char* text) {
    PositionRecord& r = position_stack[0];
    r.castling_lost = LOST_ALL;
    for (const char c : fen_field(text)) {
        const NamedRight right = right_named_by(c);
        if (right.kind == 0 || (r.castling_lost & right.kind) == 0) continue;
        Castling& granted = chess960_castlings[castling_index(right.kind)];
        // Both castlings of a side start from its king's square.
        const int32_t king_from = king_square(granted.king == WHITE_KING ? WHITE : BLACK);
        for (Castling& castling : chess960_castlings)
            if (castling.king == granted.king) castling.king_from = king_from;
        granted.rook_from = right.rook;
        if (right.rook != NO_ROOK_ORIGIN) r.castling_lost &= static_cast<uint8_t>(~right.kind);
    }
}

}  // namespace

// The letters K, Q, k and q grant the standard rights; a right whose king
// or rook is not on its square is dropped, or the generator would castle
// with a man that is not there.
void read_castling_field(const char* text) {
    if constexpr (kChess960) {
        read_named_rights(text);
        return;
    }
    read_castling_letters(text);
    position_stack[0].castling_lost |= static_cast<uint8_t>(unusable_castling_rights());
}
