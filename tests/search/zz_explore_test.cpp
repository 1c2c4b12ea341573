/*
 * Prints, for each position, the nodes used by a depth-1 iteration of null-window searches until
 * their bounds meet; it asserts nothing and only reports figures.
 */
#include <gtest/gtest.h>
#include "search/poll_hook.h"
#include "search/search.h"
#include "support/positions.h"
TEST(Explore, FirstIterationNodes) {
    const char* fens[] = {
        "k7/8/8/8/8/8/8/K6Q w", "1k6/3q4/8/8/8/8/3Q4/1K6 w",
        "q3k2q/8/8/8/8/8/8/Q3K2Q w", "qq2k1qq/8/8/8/8/8/8/QQ2K1QQ w",
        "r1q1k2r/8/8/8/8/8/8/R1Q1K2R w", "3qk3/8/8/8/8/8/8/QQQQK3 w",
        "4k3/8/8/8/8/8/8/QQQQKQQQ w", "qqqqkqqq/8/8/8/8/8/8/QQQQKQQQ w",
    };
    for (const char* f : fens) {
        setup(f);
        tt_clear();
        reset_search();
        iteration_depth = 1;
        uint64_t total = 0;
        mtd_lower=-NO_SCORE; mtd_upper=NO_SCORE;
        int32_t beta = 0;
        for (int i = 0; i < 50 && mtd_lower < mtd_upper; ++i) {
            uint64_t before = nodes;
            int32_t v = search(beta, 60, 1);
            total += nodes - before;
            if (v >= beta) mtd_lower = v; else mtd_upper = v;
            // After a fail high, the next window sits just above the value. For example, v=0 at
            // beta 0 sets lower to 0 and beta to 1; a later 0 sets upper to 0, and the loop ends.
            beta = v == mtd_lower ? v + 1 : v;
        }
        printf("%s nodes %llu\n", f, (unsigned long long)total);
    }
}
