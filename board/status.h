// Game status: mates and draws.
#pragma once

#include <cstdint>
#include <iterator>

#include "board/board.h"

// What game_status finds, and the results that the front end adds: an
// agreement, a loss on time and a resignation. Of those only a resignation
// is ever announced; the other two keep the numbering of the texts.
enum GameStatus : int32_t {
    STATUS_RUNNING = 0,
    STATUS_FIFTY_MOVES = 1,
    STATUS_REPETITION = 2,
    STATUS_INSUFFICIENT_MATERIAL = 3,
    STATUS_STALEMATE = 4,
    STATUS_AGREEMENT = 5,
    STATUS_MATE = 6,
    STATUS_TIME = 7,
    STATUS_RESIGNED = 8,
};

// Half-moves without a capture or a pawn move that draw the game.
inline constexpr int32_t FIFTY_MOVE_PLIES = 100;

// The texts of the result lines, by status.
inline constexpr const char* result_text[] = {
    "", "50 moves", "Repetition", "Material", "Stalemate", "Agreement", "Mate", "Time", "Resign",
};
static_assert(std::size(result_text) == STATUS_RESIGNED + 1);

int32_t is_mate_status(int32_t status);
int32_t is_threefold_repetition();
int32_t game_status();
