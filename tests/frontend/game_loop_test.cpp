#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/frontend.h"
#include "frontend/settings.h"
#include "search/search.h"
#include "support/positions.h"

namespace {

template <typename F>
std::string output_of(F f) {
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

TEST(IcsReport, MateDistancesAndPawns) {
    std::strcpy(pv_san_text, "Qh5 Nf6 ");
    iteration_depth = 7;
    nodes = 12345;
    struct Case {
        int32_t score;
        const char* text;
    };
    const Case cases[] = {
        {29995, "#3"},
        {-29994, "-#3"},
        {kRelease043 ? 96 : 48, "1.50"},
        {kRelease043 ? -64 : -32, "-1.00"},
        {0, "0.00"},
    };
    for (const Case& c : cases) {
        root_score = c.score;
        EXPECT_EQ(output_of(print_ics_tellall),
                  std::string("tellall depth=7 nodes=12345 score=") + c.text + " PV: Qh5 Nf6 \n")
            << c.score;
    }
    root_score = 0;
}

class ResignTest : public testing::Test {
protected:
    void SetUp() override {
        // The engine plays White and has just moved; Black, to move, is a
        // queen up.
        setup("3qk3/8/8/8/8/8/8/4K3 b");
        resign_enabled = 1;
        resign_counter = 0;
        engine_white = 1;
        engine_black = 0;
        game_over = 0;
    }
    void TearDown() override {
        resign_enabled = 0;
        resign_counter = 0;
        root_score = 0;
    }
};

TEST_F(ResignTest, CountsHopelessMovesInARow) {
    const int32_t hopeless = kRelease043 ? -600 : -200;
    root_score = hopeless;
    count_hopeless_move();
    count_hopeless_move();
    EXPECT_EQ(resign_counter, 2);
    root_score = -29990;  // being mated is no reason to resign
    count_hopeless_move();
    EXPECT_EQ(resign_counter, 0);
    root_score = hopeless;
    count_hopeless_move();
    root_score = 0;
    count_hopeless_move();
    EXPECT_EQ(resign_counter, 0);
}

TEST_F(ResignTest, ResigningEndsTheGame) {
    const int32_t needed = kRelease043 ? 5 : 3;
    resign_counter = needed - 1;
    EXPECT_EQ(output_of(resign_if_hopeless), "");
    EXPECT_EQ(game_over, 0);
    resign_counter = needed;
    EXPECT_EQ(output_of(resign_if_hopeless), "0-1 {White resigns}\n");
    EXPECT_EQ(game_over, 1);
    EXPECT_EQ(resign_counter, 0);
    engine_white = 0;
    resign_counter = needed;
    EXPECT_EQ(output_of(resign_if_hopeless), "1-0 {Black resigns}\n");
    resign_enabled = 0;
    resign_counter = needed;
    EXPECT_EQ(output_of(resign_if_hopeless), "");
}

}  // namespace
