// Steps of a search node that the searches of both releases share.
#pragma once

#include <cstdint>

#include "board/board.h"

// Reads the input and the clock between nodes.
void poll_in_search();

// Takes back every move of the current line after an abort.
void unwind_to_root();

// The move that led to record g, or nullptr after a null move or at the
// start of the game.
const Move* previous_real_move(int32_t g);
