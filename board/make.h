// Making and unmaking moves and null moves on the board.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/packed_move.h"

void make_move(const Move& move);
void unmake_move(const Move& move);
void make_null_move();
void unmake_null_move();
void push_packed_move_key(PackedMove packed);
void pop_packed_move_key();

