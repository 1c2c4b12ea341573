#include <gtest/gtest.h>

#include <cstring>

#include "board/board.h"
#include "book/book.h"
#include "frontend/game_setup.h"
#include "frontend/protocol_state.h"
#include "search/control.h"
#include "search/output_text.h"
#include "search/search.h"
#include "settings.h"
#include "support/fresh_engine.h"
#include "support/stdin_pipe.h"

namespace {

// The tests change the default clock and the protocol state that a new game
// and a set-up reset.
class NewGame : public FreshEngine {};
class GameSetUp : public FreshEngine {};

TEST_F(NewGame, StartPositionAndProtocolState) {
    force_mode = 1;
    analyze_mode = 1;
    engine_black = 0;
    post_mode = 0;
    ponder_state = PONDER_ACTIVE;
    std::strcpy(pv_san_text, "e4 e5 ");
    new_game();
    EXPECT_EQ(side_to_move, WHITE);
    EXPECT_EQ(position_stack[0].castling_lost, 0);
    EXPECT_EQ(current_record().hash_key, 0x2B9324E10DBE52CDull);
    EXPECT_EQ(force_mode, 0);
    EXPECT_EQ(analyze_mode, 0);
    EXPECT_EQ(engine_black, 1);
    EXPECT_EQ(post_mode, 1);
    EXPECT_EQ(ponder_state, PONDER_NONE);
    EXPECT_STREQ(pv_san_text, "");
}

// The reserve comes off clocks that run down, and never takes more than a
// quarter of one; fixed time per move, fixed depth and infinite searches
// keep what they were given.
TEST_F(NewGame, IcsClockReserve) {
    struct {
        int32_t mode;
        int32_t tc;
        int32_t white;
        int32_t black;
    } const cases[] = {
        {TC_TIME_INCREMENT, 300000, 290000, 285000},
        {TC_TIME_INCREMENT, 240000, 230000, 225000},
        {TC_TIME_INCREMENT, 239999, 234999, 234999},
        {TC_MOVES_PER_CONTROL, 60000, 55000, 55000},
        {TC_TIME_INCREMENT, 20000, 15000, 15000},
        {TC_TIME_INCREMENT, 3000, 2250, 2250},
        {TC_MOVES_PER_CONTROL, 1000, 750, 750},
        {TC_TIME_INCREMENT, 0, 0, 0},
        {TC_FIXED_TIME, 2000, 2000, 2000},
        {TC_FIXED_TIME, 300000, 300000, 300000},
        {TC_FIXED_DEPTH, 300000, 300000, 300000},
        {TC_INFINITE, 300000, 300000, 300000},
    };
    for (const auto& c : cases) {
        default_time_control.mode = c.mode;
        default_time_control.time_ms = c.tc;
        ics_mode = 1;
        new_game();
        EXPECT_EQ(position_stack[0].clock[WHITE].time_ms, c.white) << c.mode << " " << c.tc;
        EXPECT_EQ(position_stack[0].clock[BLACK].time_ms, c.black) << c.mode << " " << c.tc;
        ics_mode = 0;
        new_game();
        EXPECT_EQ(position_stack[0].clock[WHITE].time_ms, c.tc);
        EXPECT_EQ(position_stack[0].clock[BLACK].time_ms, c.tc);
    }
}

// A game set up from text is not over, asks the book afresh and starts its
// search from a fresh state; a text the board refuses leaves all of it.
TEST_F(GameSetUp, ResetsTheGameStateUnlessTheTextIsRefused) {
    game_over = 1;
    book_miss_count = 3;
    nodes = 99;
    int32_t result = 0;
    EXPECT_EQ(output_of([&] { result = set_up_game("4k3/8/8/8"); }), "Error in EPD line1\n");
    EXPECT_EQ(result, FEN_UNREADABLE);
    EXPECT_TRUE(position_refused);
    EXPECT_EQ(game_over, 1);
    EXPECT_EQ(book_miss_count, 3);
    EXPECT_EQ(nodes, 99u);
    EXPECT_EQ(set_up_game("4k3/8/8/8/8/8/8/4K3 b"), FEN_OK);
    EXPECT_FALSE(position_refused);
    EXPECT_EQ(output_of([&] { result = set_up_game("4k3/8/8/8/8/8/4R3/4K3 w"); }), "");
    EXPECT_EQ(result, FEN_IMPOSSIBLE);
    EXPECT_TRUE(position_refused);
    EXPECT_EQ(side_to_move, BLACK);
    new_game();
    EXPECT_FALSE(position_refused);
    EXPECT_EQ(set_up_game("4k3/8/8/8/8/8/8/4K3 b"), FEN_OK);
    EXPECT_EQ(side_to_move, BLACK);
    EXPECT_EQ(game_over, 0);
    EXPECT_EQ(book_miss_count, 0);
    EXPECT_EQ(nodes, 0u);
}

TEST_F(GameSetUp, StartsBothClocksAtTheDefaultTimeControl) {
    position_stack[0].clock[WHITE].time_ms = 1;
    position_stack[0].clock[BLACK].mode = TC_INFINITE;
    default_time_control = TimeControl{TC_MOVES_PER_CONTROL, 40, 123456, 0, 7};
    ASSERT_EQ(set_up_game("4k3/8/8/8/8/8/8/4K3 w"), 0);
    for (int32_t side = 0; side < 2; ++side) {
        const TimeControl& c = position_stack[0].clock[side];
        EXPECT_EQ(c.mode, TC_MOVES_PER_CONTROL);
        EXPECT_EQ(c.moves, 40);
        EXPECT_EQ(c.time_ms, 123456);
        EXPECT_EQ(c.depth, 0);
        EXPECT_EQ(c.increment_ms, 7);
    }
}

}  // namespace
