// data.bin, release 0.4.3's run-length coded exchange table, as start-up
// loads it: whatever the file holds, loading stays within the table, or ends
// the program with status 1 as for a missing file; and the engine then
// evaluates, generates captures and searches soundly with the values read.
#include <cstring>

#include "board/exchange_table.h"
#include "frontend/game_setup.h"
#include "frontend/init.h"
#include "fuzz_support.h"
#include "release043/release043.h"

namespace {

constexpr const char* POSITIONS[] = {
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_file("data.bin", data, size);
    // The table a program starts with is all zero.
    std::memset(exchange_table, 0, sizeof exchange_table);
    int status = 0;
    if (ends_program(load_exchange_table, status)) {
        if (status != 1) fuzz_fail("an unreadable data.bin ends the program with another status than 1");
        return 0;
    }
    restart_engine_state(FUZZ_TABLE_MB);
    for (const char* fen : POSITIONS) {
        set_up_game(fen);
        check_moves();
        check_search(2);
    }
    return 0;
}
