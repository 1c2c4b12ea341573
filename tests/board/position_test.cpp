/*
 * Checks what setup builds from a FEN string: per-side counts and material in position_stack[0],
 * the linked piece lists, the square conversion tables, and how root_side follows search_ply.
 * Setup shares globals such as game_ply and search_ply with the rest of the tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/board.h"
#include "board/consistency.h"
#include "board/make.h"
#include "support/positions.h"

namespace {

// The side's own entry in piece_list is the list head, column 1 of each entry names the next
// square, and LIST_END stops the walk, so the vector keeps list order.
std::vector<int32_t> list_of(int32_t side) {
    std::vector<int32_t> squares;
    for (int32_t s = piece_list[side][1]; s != LIST_END; s = piece_list[s][1]) squares.push_back(s);
    return squares;
}

TEST(Position, StartPositionCounts) {
    for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
                            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq"}) {
        setup(fen);
        const PositionRecord& r = position_stack[0];
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(r.men[i], 16);
            EXPECT_EQ(r.pawns[i], 8);
            EXPECT_EQ(r.material[i], kRelease043 ? 8 * 128 + 4 * 384 + 2 * 640 + 1152 : 5226);
        }
        EXPECT_EQ(r.fifty_counter, 0);
        EXPECT_EQ(r.ep_square, 0);
        EXPECT_EQ(game_ply, 0);
        EXPECT_EQ(search_ply, 0);
        EXPECT_EQ(position_mismatch(), "");
    }
}

TEST(Position, MaterialIsSideRelative) {
    setup("4k3/8/8/8/8/8/8/3QK3 w");
    // material[0] belongs to the side to move, so the same queen and king show at index 0 with
    // White to move and at index 1 with Black to move.
    EXPECT_EQ(position_stack[0].material[0], kRelease043 ? 1152 : 1248);
    EXPECT_EQ(position_stack[0].material[1], 0);
    setup("4k3/8/8/8/8/8/8/3QK3 b");
    EXPECT_EQ(position_stack[0].material[0], 0);
    EXPECT_EQ(position_stack[0].material[1], kRelease043 ? 1152 : 1248);
}

TEST(Position, PieceListsOfTheStartPosition) {
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    // The king heads each list; the rest follow rank by rank from a to h.
    std::vector<int32_t> white = {E1, A1, B1, C1, D1, F1, G1, H1, A2, B2, C2, D2, E2, F2, G2, H2};
    std::vector<int32_t> black = {E8, A7, B7, C7, D7, E7, F7, G7, H7, A8, B8, C8, D8, F8, G8, H8};
    EXPECT_EQ(list_of(WHITE), white);
    EXPECT_EQ(list_of(BLACK), black);
    EXPECT_EQ(piece_list[E1][0], 0);
    EXPECT_EQ(piece_list[E8][0], 1);
}

TEST(Position, SquareTables) {
    EXPECT_EQ(board_to_64[A1], 0);
    EXPECT_EQ(board_to_64[H1], 7);
    EXPECT_EQ(board_to_64[A8], 56);
    EXPECT_EQ(board_to_64[H8], 63);
    for (int32_t s = 0; s < 256; ++s) {
        if (!is_playing_square(s)) {
            // Off-board squares map to 0, the same value as A1, so a zero alone does not mark a
            // square as off the board.
            EXPECT_EQ(board_to_64[s], 0) << s;
        }
    }
    for (int32_t n = 0; n < 64; ++n) EXPECT_EQ(board_to_64[sq64_to_board[n]], n);
    EXPECT_EQ(sq64_to_board[63], 183);
}

TEST(Position, RootSideFollowsTheSearchPly) {
    setup("4k3/8/8/8/8/8/8/4K3 b");
    for (int32_t ply : {0, 2}) {
        search_ply = ply;
        EXPECT_EQ(root_side(), BLACK);
    }
    search_ply = 1;
    EXPECT_EQ(root_side(), WHITE);
    // search_ply is global, so it is put back for the tests that follow.
    search_ply = 0;
}

}  // namespace
