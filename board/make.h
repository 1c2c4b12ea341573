// Making and unmaking moves and null moves on the board.
#pragma once

#include <cstdint>
#include <string>

#include "board/board.h"
#include "board/packed_move.h"

// Debug and sanitizer builds check the whole incremental state of the
// position after every make and unmake and stop at the first mismatch; the
// build sets VELTRUN_CHECK_POSITIONS, and release builds leave the check out.
inline constexpr bool kCheckPositions = VELTRUN_CHECK_POSITIONS;

void make_move(const Move& move);
void unmake_move(const Move& move);
void make_null_move();
void unmake_null_move();
void push_packed_move_key(PackedMove packed);
void pop_packed_move_key();

// The first way in which the piece lists, the keys, the material and the
// counts of men and pawns of the current record disagree with a fresh
// computation from the board, as text; empty when all agree.
std::string position_mismatch();
// Writes the mismatch, with the step and the move (none for a null move)
// after which it was found, to standard error and aborts; returns when
// there is none.
void stop_at_position_mismatch(const char* step, const Move* move);
