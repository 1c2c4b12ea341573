#include <gtest/gtest.h>

#include "board/board.h"
#include "frontend/frontend.h"

// Every test binary starts like the program: keys first, then the tables and
// the settings, so tests see the engine as it is when it plays.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    init_zobrist();
    init_engine();
    return RUN_ALL_TESTS();
}
