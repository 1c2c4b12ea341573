#include <gtest/gtest.h>

#include <vector>

#include "board/board.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/status.h"
#include "support/positions.h"

namespace {

TEST(GameStatus, MateStatusSplitsTheCodes) {
    EXPECT_EQ(is_mate_status(STATUS_MATE), 1);
    for (int32_t status : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(is_mate_status(status), 0) << status;
}

TEST(GameStatus, MateAndStalemateComeFirst) {
    setup("7k/6Q1/6K1/8/8/8/8/8 b");
    EXPECT_EQ(game_status(), STATUS_MATE);
    current_record().fifty_counter = 120;
    EXPECT_EQ(game_status(), STATUS_MATE);
    setup("7k/8/6QK/8/8/8/8/8 b");
    EXPECT_EQ(game_status(), STATUS_STALEMATE);
    current_record().fifty_counter = 100;
    EXPECT_EQ(game_status(), STATUS_STALEMATE);
}

TEST(GameStatus, FiftyMoveRule) {
    setup("4k3/8/8/8/8/8/3R4/4K3 w");
    current_record().fifty_counter = 99;
    EXPECT_EQ(game_status(), STATUS_RUNNING);
    current_record().fifty_counter = 100;
    EXPECT_EQ(game_status(), STATUS_FIFTY_MOVES);
}

// Only positions in which no sequence of moves can mate are drawn.
TEST(GameStatus, InsufficientMaterialOnlyForDeadPositions) {
    struct Case {
        const char* fen;
        int32_t status;
    } const cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w", STATUS_INSUFFICIENT_MATERIAL},
        {"4k3/8/8/8/8/8/8/2B1K3 w", STATUS_INSUFFICIENT_MATERIAL},
        {"4k3/8/8/8/8/8/8/1N2K3 b", STATUS_INSUFFICIENT_MATERIAL},
        {"1b2k3/8/8/8/8/8/8/2B1K3 w", STATUS_INSUFFICIENT_MATERIAL},   // bishops on one colour
        {"4k3/8/8/8/8/8/8/B1B1K3 w", STATUS_INSUFFICIENT_MATERIAL},   // two bishops, one colour
        {"2b1k3/8/8/8/8/8/8/2B1K3 w", STATUS_RUNNING},                // opposite colours
        {"1n2k3/8/8/8/8/8/8/2B1K3 w", STATUS_RUNNING},                // bishop against knight
        {"1n2k3/8/8/8/8/8/8/1N2K3 w", STATUS_RUNNING},                // knight against knight
        {"4k3/8/8/8/8/8/8/1NN1K3 w", STATUS_RUNNING},
        {"4k3/8/8/8/8/8/8/R3K3 w", STATUS_RUNNING},
        {"4k3/8/8/8/8/8/P7/4K3 w", STATUS_RUNNING},
    };
    for (const Case& c : cases) {
        setup(c.fen);
        EXPECT_EQ(game_status(), c.status) << c.fen;
    }
}

const std::vector<const char*> kKnightsOutAndBack = {"g1f3", "g8f6", "f3g1", "f6g8"};

// The oldest position since the last irreversible move counts as well.
TEST(Repetition, ThirdOccurrenceOfTheStartPosition) {
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    play(kKnightsOutAndBack);
    EXPECT_EQ(is_threefold_repetition(), 0);
    play(kKnightsOutAndBack);
    EXPECT_EQ(is_threefold_repetition(), 1);
    EXPECT_EQ(game_status(), STATUS_REPETITION);
    play("g1f3");
    EXPECT_EQ(is_threefold_repetition(), 1);
}

TEST(Repetition, LostCastlingRightsMakeANewPosition) {
    const std::vector<const char*> rooks_out_and_back = {"h1h2", "h8h7", "h2h1", "h7h8"};
    setup("r3k2r/8/8/8/8/8/8/R3K2R w KQkq");
    play(rooks_out_and_back);
    play(rooks_out_and_back);
    EXPECT_EQ(is_threefold_repetition(), 0);  // the first position still had both king-side rights
    play(rooks_out_and_back);
    EXPECT_EQ(is_threefold_repetition(), 1);
}

TEST(Repetition, RightsThatNoMoveCanUseDoNotCount) {
    // Without rooks the rights of the set-up mean nothing.
    setup("4k3/8/8/8/8/8/8/4K3 w KQkq");
    const std::vector<const char*> kings = {"e1d1", "e8d8", "d1e1", "d8e8"};
    play(kings);
    play(kings);
    EXPECT_EQ(is_threefold_repetition(), 1);
}

TEST(Repetition, AnEnPassantChanceMakesANewPosition) {
    const std::vector<const char*> shuffle = {"e8e7", "g1f3", "e7e8", "f3g1"};
    setup("4k3/8/8/8/3p4/8/4P3/4K1N1 w");
    play("e2e4");  // d4 could take on e3 here, and only here
    play(shuffle);
    play(shuffle);
    EXPECT_EQ(is_threefold_repetition(), 0);
    play(shuffle);
    EXPECT_EQ(is_threefold_repetition(), 1);
    // Without a pawn to take, the double step leaves the same position.
    setup("4k3/8/8/8/8/8/4P3/4K1N1 w");
    play("e2e4");
    play(shuffle);
    play(shuffle);
    EXPECT_EQ(is_threefold_repetition(), 1);
}

}  // namespace
