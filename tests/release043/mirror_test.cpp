#include <gtest/gtest.h>

#include <cstring>

#include "board/board.h"
#include "release043/release043.h"
#include "support/positions.h"

namespace {

TEST(Mirror, StartPositionMirrorsIntoItselfWithTheOtherSideToMove) {
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    uint8_t before[256];
    std::memcpy(before, board, sizeof board);
    mirror_position();
    EXPECT_EQ(std::memcmp(before, board, sizeof board), 0);
    EXPECT_EQ(side_to_move, BLACK);
}

TEST(Mirror, MenChangeColourAndRank) {
    setup("4k3/4p3/8/6N1/8/8/8/4K3 w");
    make_move(move_from(G5, sq("f3")));
    mirror_position();
    EXPECT_EQ(board[E8], BLACK_KING);
    EXPECT_EQ(board[E1], WHITE_KING);
    EXPECT_EQ(board[E2], WHITE_PAWN);
    EXPECT_EQ(board[sq("f6")], BLACK_KNIGHT);
    EXPECT_EQ(side_to_move, WHITE);
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(incremental_state_mismatch(), "");
    EXPECT_EQ(position_stack[0].castling_lost, 0);
    const uint64_t key = current_record().hash_key;
    setup("4k3/8/5n2/8/8/8/4P3/4K3 w");
    EXPECT_EQ(current_record().hash_key, key);
}

TEST(Mirror, TwiceGivesBackThePosition) {
    setup("r3k2r/ppq2ppp/2n5/3pP3/8/2N5/PP3PPP/R2QK2R b");
    uint8_t before[256];
    std::memcpy(before, board, sizeof board);
    const uint64_t key = current_record().hash_key;
    mirror_position();
    mirror_position();
    EXPECT_EQ(std::memcmp(before, board, sizeof board), 0);
    EXPECT_EQ(side_to_move, BLACK);
    EXPECT_EQ(current_record().hash_key, key);
    EXPECT_EQ(current_record().fifty_counter, 0);
}

}  // namespace
