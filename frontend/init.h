// Start-up of the program, and the fresh start the tests and fuzzers make.
#pragma once

#include <cstdint>

void init_engine();
// What a fresh start of the program holds, but for what veltrun.ini would
// set: default settings, protocol and search state, an empty transposition
// table, the new-game position. The tests start from it; the fuzzers give
// the table a size of their own in MB, since clearing one of the default
// size would cost more than most of their runs.
void restart_engine_state();
void restart_engine_state(int32_t table_mb);
