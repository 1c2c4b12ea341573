#include <gtest/gtest.h>

#include "board/board.h"
#include "board/exchange_table.h"
#include "board/piece_values.h"
#include "eval/endgame.h"
#include "eval/eval.h"
#include "support/eval_support.h"
#include "support/positions.h"

namespace {

TEST(Endgames, LoneKing) {
    expect_evaluations({
        {"two knights only: the material balance", "8/8/8/4k3/8/8/8/1N2KN2 w -", 2 * KNIGHT_VALUE},
        {"two knights, black to move", "8/8/8/4k3/8/8/8/1N2KN2 b -", -2 * KNIGHT_VALUE},
        // Edge 70 on e5, kings four apart 80.
        {"bishop and knight", "8/8/8/4k3/8/8/8/2B1KN2 w -", 70 + 80 + KNIGHT_VALUE + BISHOP_VALUE},
        {"bishop and knight, the lone side to move", "8/8/8/4k3/8/8/8/2B1KN2 b -", -(70 + 80 + KNIGHT_VALUE + BISHOP_VALUE)},
        {"black queen against the king in the corner", "K7/8/1k6/8/8/8/8/7q w -", -(100 + 100 + QUEEN_VALUE)},
    });
}

TEST(Endgames, KingAndPawn) {
    expect_evaluations({
        {"defending king outside the square", "8/8/8/8/P7/8/8/K6k w -", 800 - 4},
        {"outside the square, defender to move", "8/8/8/8/P7/8/8/K6k b -", 4 - 800},
        // Release 0.4.3 leaves the pawn's side 10 - d in the drawn cases.
        {"rook pawn with the defender on its file", "k7/8/8/8/P7/8/8/K7 w -", kRelease043 ? 10 - 4 : 0},
        {"king two squares in front of the pawn", "4k3/8/8/3K4/8/3P4/8/8 w -", 700 - 5},
        {"defender directly in front", "8/8/8/8/3k4/3P4/8/3K4 w -", kRelease043 ? 10 - 5 : 0},
        {"defender directly in front, its side to move", "8/8/8/8/3k4/3P4/8/3K4 b -", kRelease043 ? -(10 - 5) : 0},
        {"black pawn, mirrored", "k7/8/8/p7/8/8/8/7K b -", 800 - 4},
    });
    setup("8/8/8/4k3/8/8/4P3/4K3 w -");
    EXPECT_EQ(evaluate(), eval_kpk(WHITE));
    // The attack bytes are built before the ending answers alone.
    EXPECT_EQ(white_attacks[sq("d3")], ATTACK_PAWN | 1);
    EXPECT_EQ(black_attacks[sq("e4")], ATTACK_KING | 1);
}

TEST(Endgames, RookAgainstMinorPiece) {
    expect_evaluations({
        // Edge 74 on d6, knight three squares from its king 10.
        {"against a knight", "8/8/3k4/8/8/2n5/8/R3K3 w -", 74 + 10 - 50},
        {"against a knight, defender to move", "8/8/3k4/8/8/2n5/8/R3K3 b -", -(74 + 10 - 50)},
        {"against a bishop", "8/8/3k4/8/8/2b5/8/R3K3 w -", 74 - 60},
    });
}

TEST(Endgames, WrongRookPawnAndLoneMinorPiece) {
    expect_evaluations({
        {"dark bishop, a-pawn, king in the corner", "8/k7/8/8/8/8/P7/K1B5 w -", 0},
        {"light bishop, h-pawn, black king in front", "8/8/8/6k1/8/8/7P/3B3K w -", 0},
        {"black's a-pawn with a light bishop", "k5b1/p7/8/8/8/8/8/1K6 b -", 0},
    });
    EXPECT_NE(cold_evaluation("8/k7/8/8/8/8/P7/K2B4 w -"), 0) << "the bishop of the queening square's colour";
    // A lone minor piece never scores for its side against pawns.
    for (const char* fen : {"8/8/4k3/4p3/8/2B5/8/4K3 w -", "8/8/4k3/4p3/8/2N5/8/4K3 w -", "8/p7/4k3/8/1p6/2B5/8/4K3 w -"}) {
        EXPECT_LE(cold_evaluation(fen), 0) << fen;
        const std::string black_to_move = position_fen(true);
        EXPECT_LE(cold_evaluation(black_to_move.c_str()), 0) << black_to_move;
    }
}

TEST(Endgames, HardToWinEndingsAreScaledDown) {
    // Rook and bishop against rook by a factor of 4, with a knight by 16
    // (release 0.4.3: by 4 as well).
    const int32_t knight_factor = kRelease043 ? 4 : 16;
    const int32_t with_bishop = cold_evaluation("8/8/3k4/8/3r4/8/8/2BRK3 w -");
    const int32_t unscaled_bishop = base_score_at_ply[0];
    const int32_t with_knight = cold_evaluation("8/8/3k4/8/3r4/8/8/2NRK3 w -");
    const int32_t unscaled_knight = base_score_at_ply[0];
    EXPECT_GT(with_bishop, 0);
    EXPECT_LE(with_bishop, (unscaled_bishop + 200) / 4);
    EXPECT_GE(with_bishop, (unscaled_bishop - 200) / 4);
    EXPECT_GT(with_knight, 0);
    EXPECT_LE(with_knight, (unscaled_knight + 200) / knight_factor);
    EXPECT_GE(with_knight, (unscaled_knight - 200) / knight_factor);
    // Opposite-coloured bishops halve the score.
    const int32_t opposite = cold_evaluation("8/5k2/4b3/1p6/1P6/4B1P1/5K2/8 w -");
    const int32_t unscaled_opposite = base_score_at_ply[0];
    EXPECT_GT(opposite, 0);
    EXPECT_LE(opposite, (unscaled_opposite + 150) / 2);
}

// One unstoppable pawn: king on e1 (10), b5 pawn free and safe, three moves
// from b8 (50, and 100 more for a lead of 4 over the black king), 36 for
// the defender's distance to b6, 16 for its rank, 14 lost to the defender's
// distance; then (40 - 4) x 24. Black has only its king on a2 (4).
TEST(Endgames, PawnEndingRace) {
    setup("8/8/8/1P6/8/8/k7/4K3 w -");
    evaluate();
    EXPECT_EQ(eval_pawn_ending(), 10 - 14 + 50 + 100 + 36 + 16 + 36 * 24 - 4);
    setup("8/8/8/1P6/8/8/k7/4K3 b -");
    evaluate();
    EXPECT_EQ(eval_pawn_ending(), 4 - (10 - 14 + 50 + 100 + 36 + 16 + 37 * 24));
}

}  // namespace
