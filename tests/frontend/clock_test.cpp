/*
 * Tests charge_clock and charge_clock_for_side, which write a side's clock into a position record
 * after taking off the elapsed time and adding the increment. Every test starts from two kings,
 * with White on 60 s plus 2 s and Black on 50 s plus 1 s in record 0. game_ply, side_to_move or
 * search_ply choose which record is written, and the result is read back from position_stack.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "board/board.h"
#include "frontend/clock.h"
#include "support/positions.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class ClockTest : public testing::Test {
protected:
    void SetUp() override {
        setup("4k3/8/8/8/8/8/8/4K3 w");
        // The third field is time_ms and the fifth increment_ms, as the assertions read them.
        clocks(0, TimeControl{TC_TIME_INCREMENT, 0, 60000, 0, 2000}, TimeControl{TC_TIME_INCREMENT, 0, 50000, 0, 1000});
    }
    static void clocks(int32_t record, TimeControl white, TimeControl black) {
        position_stack[record].clock[WHITE] = white;
        position_stack[record].clock[BLACK] = black;
    }
};

// White has just moved from record 0 to record 1.
TEST_F(ClockTest, ChargesTheMoverAndCarriesTheOtherClock) {
    game_ply = 1;
    side_to_move = BLACK;
    charge_clock(5000);
    // 60000 - 5000 + 2000 = 57000: the mover is charged, then credited its increment.
    EXPECT_EQ(position_stack[1].clock[WHITE].time_ms, 60000 - 5000 + 2000);
    EXPECT_EQ(position_stack[1].clock[BLACK].time_ms, 50000);
    EXPECT_EQ(position_stack[1].clock[WHITE].increment_ms, 2000);
}

TEST_F(ClockTest, FixedTimePerMoveIsNotCharged) {
    position_stack[0].clock[WHITE].mode = TC_FIXED_TIME;
    game_ply = 1;
    side_to_move = BLACK;
    charge_clock(5000);
    EXPECT_EQ(position_stack[1].clock[WHITE].time_ms, 60000);
}

TEST_F(ClockTest, ChargesStayWithinThirtyTwoBits) {
    game_ply = 1;
    side_to_move = BLACK;
    position_stack[0].clock[WHITE].time_ms = kMin + 10;
    // A 2^40 ms charge would go far below int32, so the result stops at kMin instead of wrapping.
    charge_clock(int64_t{1} << 40);
    EXPECT_EQ(position_stack[1].clock[WHITE].time_ms, kMin);

    position_stack[0].clock[WHITE] = TimeControl{TC_TIME_INCREMENT, 0, kMax - 10, 0, kMax};
    charge_clock(0);
    // kMax - 10 plus a kMax increment overflows, so the result stays at kMax.
    EXPECT_EQ(position_stack[1].clock[WHITE].time_ms, kMax);
    charge_clock(-(int64_t{1} << 40));
    EXPECT_EQ(position_stack[1].clock[WHITE].time_ms, kMax);
}

// The root of an analysis started right after a set-up is record 0.
TEST_F(ClockTest, SideChargeAtRecordZeroKeepsItsClocks) {
    game_ply = 0;
    search_ply = 0;
    charge_clock_for_side(BLACK, 3000);
    EXPECT_EQ(position_stack[0].clock[WHITE].time_ms, 60000);
    EXPECT_EQ(position_stack[0].clock[BLACK].time_ms, 50000 - 3000 + 1000);
}

TEST_F(ClockTest, SideChargeCarriesFromBelowTheRootInEveryMode) {
    clocks(0, TimeControl{TC_FIXED_TIME, 0, 10000, 0, 0}, TimeControl{TC_FIXED_TIME, 0, 10000, 0, 0});
    game_ply = 4;
    // The root is game_ply - search_ply = 1, so the clocks are carried from record 0.
    search_ply = 3;  // root at record 1
    clocks(1, TimeControl{}, TimeControl{});
    charge_clock_for_side(WHITE, 400);
    // 10000 - 400 with no increment; fixed-time mode is charged here, unlike with charge_clock.
    EXPECT_EQ(position_stack[1].clock[WHITE].time_ms, 9600);
    EXPECT_EQ(position_stack[1].clock[BLACK].time_ms, 10000);
    EXPECT_EQ(position_stack[1].clock[BLACK].mode, TC_FIXED_TIME);
    // search_ply is global, so it is reset for the tests that follow.
    search_ply = 0;
}

}  // namespace
