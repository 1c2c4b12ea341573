// Setting up a game: the board's set-up together with the state that the
// front ends and the search keep about the game.
#pragma once

#include <cstdint>

#include "board/fen.h"

// A position from FEN or EPD text, as "setboard", UCI's "position" and the
// test suites give it: the board's set-up, then a game that is not over, a
// book that is asked afresh and the search state made ready. When the
// board's reader refuses the text the position and the game stay as they
// were, but they are not the position the text named: position_refused
// says so until the next set-up that succeeds.
FenResult set_up_game(const char* text);
// A new game from the start position: the protocol state of a new game, and
// nothing left of the last one's thinking.
void new_game();
// Both clocks of record 0 at the default time control, as every set-up
// starts them.
void start_clocks();
