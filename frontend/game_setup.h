// Setting up a game: the board's set-up together with the state that the
// front ends and the search keep about the game.
#pragma once

#include <cstdint>

// A position from FEN or EPD text, as "setboard", UCI's "position" and the
// test suites give it: the board's set-up, then a game that is not over, a
// book that is asked afresh and the search state made ready. 1 when the
// board's reader refused the text; the position and the game then stay as
// they were.
int32_t set_up_game(const char* text);
// A new game from the start position: the protocol state of a new game, and
// nothing left of the last one's thinking.
void new_game();
// Both clocks of record 0 at the default time control, as every set-up
// starts them.
void start_clocks();
