/*
 * Tests mirror_position, which swaps the men's colours and ranks and the side to move, and the
 * xboard "mirror" command. The checks compare the board bytes and hash key with positions set up
 * directly from a FEN. They also cover mirroring twice giving the position back, the game
 * restarting at ply 0 with each side taking over the other's castling rights, and the command
 * restarting both clocks at the default time control.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board/board.h"
#include "board/consistency.h"
#include "board/make.h"
#include "board/status.h"
#include "frontend/move_reader.h"
#include "frontend/xboard.h"
#include "release043/release043.h"
#include "settings.h"
#include "support/positions.h"

namespace {

TEST(Mirror, StartPositionMirrorsIntoItselfWithTheOtherSideToMove) {
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    uint8_t before[256];
    std::memcpy(before, board, sizeof board);
    mirror_position();
    // The start position is symmetric, so its mirror equals it byte for byte and only the side to
    // move changes.
    EXPECT_EQ(std::memcmp(before, board, sizeof board), 0);
    EXPECT_EQ(side_to_move, BLACK);
}

TEST(Mirror, MenChangeColourAndRank) {
    setup("4k3/4p3/8/6N1/8/8/8/4K3 w");
    // The knight move makes it black to move at ply 1; after mirroring it is white to move at ply
    // 0, the knight on f3 becoming a black knight on f6.
    make_move(move_from(G5, sq("f3")));
    mirror_position();
    EXPECT_EQ(board[E8], BLACK_KING);
    EXPECT_EQ(board[E1], WHITE_KING);
    EXPECT_EQ(board[E2], WHITE_PAWN);
    EXPECT_EQ(board[sq("f6")], BLACK_KNIGHT);
    EXPECT_EQ(side_to_move, WHITE);
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(position_mismatch(), "");
    EXPECT_EQ(position_stack[0].castling_lost, LOST_ALL);
    // The key must equal the one of the mirrored position set up from its FEN, so mirroring has to
    // recompute it.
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

// The mirrored position is a set-up of its own: its clocks start afresh
// at the time control in force, whatever the game's clocks had come to.
TEST(Mirror, CommandStartsTheClocksAfresh) {
    setup("4k3/4p3/8/8/8/8/8/4K3 w");
    make_move(move_from(E1, E2));
    for (int32_t r = 0; r <= 1; ++r) {
        // The clocks are changed at both plies, so the test also catches a mirrored record that
        // copies them.
        position_stack[r].clock[WHITE].time_ms = 1000;
        position_stack[r].clock[BLACK].mode = TC_INFINITE;
    }
    testing::internal::CaptureStdout();
    xboard_handle_command("mirror\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (const TimeControl& c : position_stack[0].clock) {
        EXPECT_EQ(c.mode, default_time_control.mode);
        EXPECT_EQ(c.time_ms, default_time_control.time_ms);
    }
}

// The kinds of the castlings in the legal moves of both sides.
int32_t castling_kinds() {
    // Each side's moves are collected by flipping side_to_move and setting the state up again; the
    // two flips leave the side as it was.
    int32_t kinds = 0;
    for (int32_t side = 0; side < 2; ++side) {
        collect_legal_moves();
        for (const Move* m = legal_move_list; m->from != 0; ++m)
            if (is_castling(*m)) kinds |= m->kind;
        side_to_move ^= 1;
        setup_position_state();
    }
    return kinds;
}

// Each side takes over the other's rights; a right whose rook has left
// its square during the game stays lost, and no right comes from nowhere.
TEST(Mirror, MirrorsTheCastlingRights) {
    const struct {
        const char* fen;
        const char* move;  // played before the mirroring, or nullptr
        uint8_t lost_after;
    } cases[] = {
        {"r3k3/8/8/8/8/8/8/R3K2R w KQq", nullptr, LOST_WHITE_OO},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq", nullptr, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq", "h1h4", LOST_BLACK_OO},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq", "e8d8", LOST_WHITE_OO | LOST_WHITE_OOO},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", nullptr, LOST_ALL},
        {"r3k2r/8/8/8/8/8/8/4K3 w kq", nullptr, LOST_BLACK_OO | LOST_BLACK_OOO},
    };
    for (const auto& c : cases) {
        setup(c.fen);
        // The move text is split into its first two characters, the from square, and the rest, the
        // to square.
        if (c.move != nullptr) make_move(move_from(sq(std::string(c.move, 2).c_str()), sq(c.move + 2)));
        const uint8_t before = current_record().castling_lost;
        mirror_position();
        EXPECT_EQ(position_stack[0].castling_lost, c.lost_after) << c.fen;
        // Comparing the OR of castling kinds with the complement of the lost rights takes each
        // kind's bit to match its LOST_ flag, so the generated castlings must agree with the
        // rights. For example, h1h4 costs white O-O, which becomes black's after mirroring.
        EXPECT_EQ(castling_kinds(), LOST_ALL & ~c.lost_after) << c.fen;
        // Mirroring back has to restore the rights exactly as they were.
        mirror_position();
        EXPECT_EQ(position_stack[0].castling_lost, before) << c.fen;
    }
}

}  // namespace
