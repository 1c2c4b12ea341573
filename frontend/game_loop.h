// The xboard game loop: one turn after another, each the engine's move,
// analysis, pondering or a command, and the end of the game and resigning.
#pragma once

#include "board/board.h"

[[noreturn]] void game_loop();
void play_turn();

// The legal move of the current position (at the current search ply) with
// the squares and promotion piece of wanted, if any.
bool find_legal_move(const Move& wanted, Move& found);

// The ICS report of the search that has just ended.
void print_ics_tellall();

// The resign test, made on the position after each engine move: counts the
// moves in a row whose search and static scores call the game lost.
void count_hopeless_move();
// Resigns, and so ends the game, once enough such moves have been counted
// and resigning is on.
void resign_if_hopeless();
