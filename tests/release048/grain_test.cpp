#include <gtest/gtest.h>

#include "search/search.h"
#include "settings.h"
#include "support/search_fixtures.h"

namespace {

// The margins divide by the grain and the shift stands for it: only a power
// of two from 1 to 16 is used.
TEST_F(Think, GrainIsAPowerOfTwoUpTo16) {
    struct Case {
        int32_t asked, used, shift, margin1, margin3;
    };
    const Case cases[] = {{4, 4, 2, 64, 352}, {1, 1, 0, 256, 1408}, {16, 16, 4, 16, 88},
                          {5, 4, 2, 64, 352}, {0, 1, 0, 256, 1408}, {64, 16, 4, 16, 88}};
    for (const Case& c : cases) {
        grain_size = c.asked;
        init_search_margins();
        EXPECT_EQ(grain_size, c.used) << c.asked;
        EXPECT_EQ(grain_shift, c.shift) << c.asked;
        EXPECT_EQ(pawn_score_shift, 7 - c.shift) << c.asked;
        EXPECT_EQ(futility_margin[1], c.margin1) << c.asked;
        EXPECT_EQ(futility_margin[3], c.margin3) << c.asked;
    }
    grain_size = 4;
    init_search_margins();
}

}  // namespace
