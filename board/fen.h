// Setting up a position from FEN text, and a new game.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr const char* START_POSITION_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

int32_t set_position_from_fen(const char* text);
void new_game();
void skip_random_numbers();
// The castling step of the FEN reader, given the text after the side
// letter: grants the rights and drops those whose men are not in place; the
// Chess960 build also fixes where each castling starts.
void read_castling_field(const char* text);
// The field of FEN text that starts at or after text, between blanks or a
// line end.
std::string_view fen_field(const char* text);
// The castling rights that no move can use on this board, the king or the
// rook having left its square: such a right is the same whether held or lost.
int32_t unusable_castling_rights();
