/*
 * Checks that the xboard colour commands, given after a move has been made, set the side to move
 * and the engine's colour, bring the game ply back to 0, and keep the stored hash key and board
 * records consistent.
 */
#include <gtest/gtest.h>

#include "board/board.h"
#include "board/consistency.h"
#include "board/keys.h"
#include "board/make.h"
#include "frontend/protocol_state.h"
#include "support/positions.h"
#include "support/xboard_support.h"

namespace {

TEST_F(XboardCommandTest, SideCommandsKeepTheRecordWhole) {
    make_move(move_from(E2, E4));
    search_ply = 0;
    run("white\n");
    EXPECT_EQ(side_to_move, WHITE);
    EXPECT_EQ(engine_black, 1);
    EXPECT_EQ(engine_active, 0);
    EXPECT_EQ(game_ply, 0);
    // The stored key must equal one computed from scratch, so switching the side to move has to
    // update the key as well.
    EXPECT_EQ(current_record().hash_key, compute_hash_key());
    EXPECT_EQ(position_mismatch(), "");
    run("black\n");
    EXPECT_EQ(side_to_move, BLACK);
    EXPECT_EQ(engine_white, 1);
    EXPECT_EQ(current_record().hash_key, compute_hash_key());
    EXPECT_EQ(position_mismatch(), "");
}

}  // namespace
