// Setting up a position from FEN text.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

inline constexpr const char* START_POSITION_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

enum FenResult : int32_t {
    FEN_OK,
    // The text cannot be read; the reader has printed its error line.
    FEN_UNREADABLE,
    // The text reads, but no game can reach the position: a king missing or
    // doubled, the side not to move in check, a pawn on its first or last
    // rank. Nothing is printed: each protocol says it in its own words.
    FEN_IMPOSSIBLE,
};

// The board, the side to move, the castling rights, the en-passant square
// and the half-move clock from the text, and record 0 built from them. When
// the text is refused the previous position stays. The state that the front
// ends and the search keep about a game is theirs to reset: the front end's
// set-up of a game does both.
FenResult set_position_from_fen(const char* text);
// The castling step of the FEN reader, given the text after the side
// letter: grants the rights and drops those whose men are not in place; the
// Chess960 build also fixes where each castling starts.
void read_castling_field(const char* text);
// The field of FEN text that starts at or after text, between blanks or a
// line end. The line end is no part of the last field, whether the line
// came with LF or CR-LF: a FEN without its counters ends in the castling
// rights or the en-passant square.
inline std::string_view fen_field(const char* text) {
    constexpr const char* blanks = " \t\r\n";
    text += std::strspn(text, blanks);
    return {text, std::strcspn(text, blanks)};
}
// The castling rights that no move can use on this board, the king or the
// rook having left its square: such a right is the same whether held or lost.
int32_t unusable_castling_rights();
