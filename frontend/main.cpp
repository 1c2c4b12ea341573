#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/keys.h"
#include "frontend/bench.h"
#include "frontend/game_loop.h"
#include "frontend/init.h"
#include "platform/wall_clock.h"
#include "search/control.h"

int main(int argc, char** argv) {
    // Everything printed shows at once also when the output goes to a file
    // or a pipe: start-up messages and the batch jobs' lines as well as the
    // command loop's.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    init_zobrist();
    init_engine();
    if (argc > 1 && std::strncmp(argv[1], "bench", 5) == 0) {
        post_mode = 1;
        // From the command line the benchmark is a batch job; from the command
        // loop it listens to input like any search.
        batch_run = 1;
        run_benchmark();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "test") == 0) {
        // A suite named without its file or its time gets the usage: the
        // command loop would wait for input the person never meant to give.
        run_test_suite(argc > 2 ? argv[2] : nullptr, argc > 3 ? argv[3] : nullptr);
        return 0;
    }
    std::srand(static_cast<unsigned>(get_time_ms()));
    game_loop();
}
