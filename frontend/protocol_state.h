// Protocol state: what the xboard and UCI front ends have been told, shared
// with the game loop and the search, which act on it.
#pragma once

#include <cstdint>

#include "board/board.h"

// Protocol state; all flags hold 0 or 1.
inline int32_t xboard_mode;
inline int32_t uci_mode;
inline int32_t ics_mode;
inline int32_t ics_computer;
inline int32_t force_mode;
inline int32_t engine_white;
inline int32_t engine_black;
inline int32_t engine_active;
inline int32_t post_mode;
inline int32_t easy_mode;
inline int32_t analyze_mode;
inline int32_t ponder_state;  // 0 none, 1 pondering, 2 ponder hit
inline int32_t use_own_book;
inline int32_t infinite_search;
inline int32_t test_mode;
inline int32_t game_over;
// The result last announced: its game status (STATUS_RESIGNED for a
// resignation, RESULT_RECEIVED for one the GUI sent), its line without the
// line end, and the key of the position it was announced in.
inline int32_t result_status;
inline char result_line[256];
inline uint64_t result_key;
// A result that the GUI sent stands whatever is played on, until a set-up
// or a take-back: the game has ended outside the board.
inline constexpr int32_t RESULT_RECEIVED = -1;
inline Move predicted_move;
// The last set-up was refused (a FEN that cannot be read or cannot occur, a
// UCI move list with a move that is not legal): the board is not the GUI's,
// so the engine plays, ponders and analyses nothing until a set-up succeeds.
inline bool position_refused;
inline int64_t last_clock_ms;
inline int32_t uci_debug;
// Engine moves in a row after which the resign test held.
inline int32_t resign_counter;
// 1 while the input poll runs a command inside a search.
inline int32_t command_in_search;

enum PonderState : int32_t { PONDER_NONE = 0, PONDER_ACTIVE = 1, PONDER_HIT = 2 };

// Pondering, analysis and infinite searches have no move of their own to
// finish: they end only when told. The search and both front ends ask here.
inline bool search_is_endless() { return ponder_state == PONDER_ACTIVE || analyze_mode != 0 || infinite_search != 0; }
