// Helpers shared by the unit tests: setting up positions and building moves
// from squares.
#pragma once

#include <string>
#include <vector>

#include "board/board.h"

// Sets up a game from a FEN as the front ends do, and fails the calling test
// when the reader refuses it.
void setup(const char* fen);

// A move of the current position from its squares, with the men read off
// the board; castling and en passant are recognised from the squares.
Move move_from(Square from, Square to, int32_t promotion = EMPTY);

// Square by name, e.g. sq("e4").
Square sq(const char* name);

// The move as the engine writes it in coordinates (castling by its side in
// the Chess960 build).
std::string text_of(const Move& m);

// The moves the generator leaves for the current ply.
std::vector<Move> generated(void (*generator)());

// The legal move that coordinates name ("e2e4", "e7e8q"), an ordinary move
// before a castling with the same squares (a Chess960 king may have both);
// fails the calling test and gives a move with from 0 when there is none.
Move legal_move(const char* coordinates);

// Makes legal moves given in coordinates as the search makes them, one ply
// further each; fails the calling test when one is not legal.
void play(const char* coordinates);
void play(const std::vector<const char*>& moves);
