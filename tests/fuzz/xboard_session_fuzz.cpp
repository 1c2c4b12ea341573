// A whole xboard (or console) session as one input, sent to the game loop
// as a GUI sends it: commands, moves, set-ups, searches, pondering and
// analysis, and "uci" part way. The session ends with its "quit" or at the
// end of its input.
#include <string>

#include "frontend/init.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (!session_fits(input)) return -1;
    restart_engine_state(FUZZ_TABLE_MB);
    run_session(input);
    return 0;
}
