// Moves as text: coordinates for the protocols, SAN for books and thinking
// lines, and the move a protocol line names.
#pragma once

#include <cstdint>

#include "board/board.h"

inline Move user_move;
// Buffer sizes of the text writers: a move in coordinates or SAN, and a
// principal variation in SAN (pv_to_san never writes more).
inline constexpr int32_t MOVE_TEXT_SIZE = 8;
inline constexpr int32_t PV_SAN_TEXT_SIZE = 4096;
inline char pv_san_text[PV_SAN_TEXT_SIZE];

char* square_name(int32_t square, char* buffer);
char* move_to_string(Move move, char* buffer);
void print_move(Move move);
int32_t parse_move(const char* text);
// What parse_move prints when no legal move matches: the legal moves, the
// board and the hash key.
void print_illegal_move_report();

char* move_to_san(Move move, char* buffer);
char* pv_to_san(char* buffer);
int32_t play_san_move(const char* text);
