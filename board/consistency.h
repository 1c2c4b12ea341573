// The check that a position's incremental state agrees with its board.
#pragma once

#include <string>

#include "board/board.h"

// Debug and sanitizer builds check the position after every make and
// unmake and stop at the first mismatch; the build sets
// VELTRUN_CHECK_POSITIONS, and release builds leave the check out.
inline constexpr bool kCheckPositions = VELTRUN_CHECK_POSITIONS;

// The first way in which the piece lists, the keys, the material and the
// counts of men and pawns of the current record disagree with a fresh
// computation from the board, as text; empty when all agree.
std::string position_mismatch();
// Writes the mismatch, with the step and the move (none for a null move)
// after which it was found, to standard error and aborts; returns when
// there is none.
void stop_at_position_mismatch(const char* step, const Move* move);
