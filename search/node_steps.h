// Steps of a search node that the searches of both releases share.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/tt.h"

// Reads the input and the clock between nodes.
void poll_in_search();

// Takes back every move of the current line after an abort.
void unwind_to_root();

// The move that led to record g, or nullptr after a null move or at the
// start of the game.
const Move* previous_real_move(int32_t g);

// The quiescence search's checks: generated, ordered, and each that loses
// no material by exchange searched, raising best and best_move up to beta.
void search_safe_checks(int32_t beta, int32_t depth, int32_t check_ply_limit, const TTSlot* slot, int32_t& best,
                   Move& best_move);

// A quiescence result goes to the table as an upper bound, or as a lower
// bound with the move that reached it.
void store_qsearch_result(int32_t beta, int32_t depth, int32_t best, const Move& best_move);
