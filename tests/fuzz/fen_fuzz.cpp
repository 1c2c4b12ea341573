// FEN and EPD set-up ("setboard", UCI "position fen", test suites): any text
// is either refused, leaving the previous position, or gives a position that
// move generation, making and unmaking, the evaluation and a short search
// all handle soundly. Release 0.4.3 also mirrors what it set up.
#include <cstring>
#include <string>

#include "board/board.h"
#include "board/status.h"
#include "eval/eval.h"
#include "frontend/game_setup.h"
#include "frontend/init.h"
#include "fuzz_support.h"
#include "release043/release043.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    restart_engine_state(FUZZ_TABLE_MB);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const uint64_t start_key = current_record().hash_key;
    uint8_t start_board[256];
    std::memcpy(start_board, board, sizeof board);
    if (set_up_game(text.c_str()) != 0 &&
        (current_record().hash_key != start_key || std::memcmp(board, start_board, sizeof board) != 0))
        fuzz_fail("a refused set-up changes the position");
    check_moves();
    evaluate();
    game_status();
    check_search(2);
    if constexpr (kRelease043) {
        mirror_position();
        check_moves();
    }
    return 0;
}
