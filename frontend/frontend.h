// Front ends: protocol state shared by the xboard and UCI front ends, the
// game loop and the search, and the start-up of the program.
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
inline Move predicted_move;
inline int64_t last_clock_ms;

enum PonderState : int32_t { PONDER_NONE = 0, PONDER_ACTIVE = 1, PONDER_HIT = 2 };

// Milliseconds of a monotonic clock; 64-bit so that no difference can wrap.
int64_t get_time_ms();

void init_engine();

// Looks for input without blocking while a search runs.
void poll_input();

// Reads veltrun.ini from the working directory, if there is one.
void read_config();

[[noreturn]] void game_loop();

void run_benchmark();
void run_test_suite(const char* file_name, const char* seconds_text);
