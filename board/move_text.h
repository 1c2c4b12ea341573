// Moves as text: coordinates for the protocols, SAN for books and thinking
// lines.
#pragma once

#include <cstdint>

#include "board/board.h"

// Buffer size of the text writers: a move in coordinates or SAN.
inline constexpr int32_t MOVE_TEXT_SIZE = 8;

// How the writers spell moves; the front ends set it. SAN takes its piece
// letters, pawn to king, from the piece-letters setting (the English ones
// for those it does not give). The coordinates are written as UCI has them,
// with a lower-case promotion letter and "0000" for no move, while
// uci_move_text is 1: once the front end speaks UCI.
inline constexpr int32_t PIECE_LETTERS_SIZE = 10;  // at most 9 characters
inline char piece_letters[PIECE_LETTERS_SIZE];
inline int32_t uci_move_text;

char* square_name(Square square, char* buffer);
// The square that a lower-case file letter and a rank digit name, or -1.
Square read_square(const char* text);
char* move_to_string(Move move, char* buffer);
void print_move(Move move);

char* move_to_san(Move move, char* buffer);
int32_t play_san_move(const char* text);
