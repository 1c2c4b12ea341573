#include <gtest/gtest.h>

#include <cstring>

#include "board/board.h"
#include "board/piece_values.h"
#include "eval/attack_bytes.h"
#include "eval/centre.h"
#include "eval/eval.h"
#include "eval/pawn_hash.h"
#include "eval/pawns.h"
#include "release043/release043.h"
#include "support/eval_support.h"
#include "support/positions.h"

namespace {

TEST(Evaluation043, WeightsAndTheLevelStartPosition) {
    EXPECT_EQ(eval_weights[WEIGHT_MOBILITY], 2);
    EXPECT_EQ(eval_weights[WEIGHT_PAWN_STRUCTURE], 1);
    EXPECT_EQ(eval_weights[WEIGHT_CENTRE], 2);
    EXPECT_EQ(eval_weights[WEIGHT_DEVELOPMENT], 1);
    // The centre weighs twice, yet in the start position neither side
    // controls any of it, and in a symmetric opening both control it alike.
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w");
    evaluate();
    EXPECT_EQ(centre_control(WHITE), 0);
    EXPECT_EQ(centre_control(BLACK), 0);
    for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b",
                            "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/2N5/PPPP1PPP/R1BQKBNR w"}) {
        EXPECT_EQ(cold_evaluation(fen), 0) << fen;
        EXPECT_EQ(centre_control(WHITE), centre_control(BLACK)) << fen;
    }
    EXPECT_GT(centre_control(WHITE), 0);
}

// The special endings are looked at whatever the material: a lone king
// against four queens is driven to the edge (e8: 90, kings seven apart: 50).
TEST(Evaluation043, SpecialEndingsAtAnyMaterial) {
    EXPECT_EQ(cold_evaluation("4k3/8/8/8/8/8/8/QQQQK3 w"), 90 + 50 + 4 * QUEEN_VALUE);
    EXPECT_EQ(cold_evaluation("4k3/8/8/8/8/8/8/QQQQK3 b"), -(90 + 50 + 4 * QUEEN_VALUE));
}

// No rook ending is known: rook against rook, and rook and pawn against
// rook, go through the general terms, which also score the kings.
TEST(Evaluation043, RookEndingsGetTheGeneralTerms) {
    for (const char* fen : {"8/8/3k4/8/3r4/8/8/3RK3 w", "8/2P5/3K4/8/8/8/r6k/2R5 w"}) {
        setup(fen);
        king_safety_at_ply[WHITE][0] = king_safety_at_ply[BLACK][0] = 99;
        clear_pawn_hash();
        evaluate();
        EXPECT_NE(king_safety_at_ply[WHITE][0], 99) << fen;
        EXPECT_NE(king_safety_at_ply[BLACK][0], 99) << fen;
    }
}

// Where release 0.4.8 calls king and pawn against king a draw, release
// 0.4.3 leaves the pawn's side 10 - d, d being the pawn's distance to its
// queening square.
TEST(Evaluation043, KingAndPawnDrawsLeaveTheDistance) {
    const struct {
        const char* what;
        const char* fen;
        int32_t expected;
    } cases[] = {
        {"own king too far behind", "8/8/8/8/1k6/8/P7/7K w", 10 - 5},
        {"own king too far behind, the defender to move", "8/8/8/8/1k6/8/P7/7K b", -(10 - 5)},
        {"defender two ranks in front of the pawn", "8/8/8/2k5/8/1P6/8/1K6 w", 10 - 5},
        // King in front of the pawn, the defender facing it two ranks up.
        {"opposition against the pawn's side to move", "3k4/8/3K4/3P4/8/8/8/8 w", 10 - 3},
        {"the same with the defender to move", "3k4/8/3K4/3P4/8/8/8/8 b", 3 - 700},
        {"black's pawn with its own king too far", "8/8/8/8/p7/8/8/K6k b", 10 - 3},
    };
    for (const auto& c : cases) EXPECT_EQ(cold_evaluation(c.fen), c.expected) << c.what;
}

// The exchange entry of the square before a passed pawn on the seventh
// settles the large bonus the other way round: it comes with an attacked
// square, 20 with a free one.
TEST(Evaluation043, AdvanceBonusOfPassedPawns) {
    const PieceCounts none[2]{};
    const auto passed_value = [&none](const char* fen, int32_t side) {
        cold_evaluation(fen);
        return passed_pawn_score(side, *pawn_hash_probe(current_record().pawn_key), none).value;
    };
    EXPECT_EQ(passed_value("8/1Pk5/8/8/8/8/8/4K3 w", WHITE), 128 + 220);
    EXPECT_EQ(passed_value("8/1Pk5/8/8/8/8/8/4K3 b", WHITE), 128 + 120);
    EXPECT_EQ(passed_value("4k3/1P6/8/8/8/8/8/4K3 w", WHITE), 128 + 20);
    EXPECT_EQ(passed_value("4k3/8/8/8/8/8/1pK5/8 b", BLACK), 128 + 220);
    EXPECT_EQ(passed_value("4k3/8/8/8/8/8/1pK5/8 w", BLACK), 128 + 120);
}

// Any own pawn beside or diagonally behind a passed pawn adds twice its
// base, once: b5 (base 48) gains 96 from a4, and no more with c4 as well;
// a4 and c4 add their own base of 24.
TEST(Evaluation043, SupportOfPassedPawnsCountsOnce) {
    const PieceCounts none[2]{};
    const auto passed_value = [&none](const char* fen) {
        cold_evaluation(fen);
        return passed_pawn_score(WHITE, *pawn_hash_probe(current_record().pawn_key), none).value;
    };
    EXPECT_EQ(passed_value("4k3/8/8/1P6/P7/8/8/4K3 w"), 48 + 96 + 24);
    EXPECT_EQ(passed_value("4k3/8/8/1P6/P1P5/8/8/4K3 w"), 48 + 96 + 24 + 24);
    EXPECT_EQ(passed_value("4k3/8/8/PP6/8/8/8/4K3 w"), 2 * (48 + 96));
}

// A queen and a pawn are far below the material at which release 0.4.8
// drops the king terms; the pawn keeps the lone-king ending away.
TEST(Evaluation043, KingSafetyAtAnyMaterial) {
    setup("2k5/8/8/8/8/6q1/P7/7K w");
    evaluate();
    EXPECT_EQ(king_safety_at_ply[WHITE][0], -29);
    EXPECT_EQ(king_safety_at_ply[BLACK][0], 0);
}

// The evaluation fills the threat slots itself: white's rook, knight and
// pawn hang, each to a pawn, and black's pawns on b4 and h4 hang too.
TEST(Evaluation043, EvaluationFillsTheThreatSlots) {
    setup("4k3/8/1p6/R7/1p2p2p/2PN2P1/8/7K b");
    PositionRecord& r = current_record();
    std::memset(r.enemy_threat_sq, 0, 12);
    evaluate();
    EXPECT_EQ(r.enemy_threat_val[0], 5);
    EXPECT_EQ(r.enemy_threat_sq[0], sq("a5"));
    EXPECT_EQ(r.enemy_threat_val[1], 3);
    EXPECT_EQ(r.enemy_threat_sq[1], sq("d3"));
    EXPECT_EQ(r.enemy_threat_val[2], 1);
    EXPECT_EQ(r.own_threat_val[0], 1);
    EXPECT_EQ(r.own_threat_val[1], 1);
    EXPECT_EQ(r.own_threat_val[2], 0);
}

}  // namespace

namespace {

// In the endgame score the centre counts too, its weighted difference
// shifted right by 2 from the mover's view (rounding down).
TEST(Evaluation043, CentreInTheEndgameScore) {
    for (const char* fen : {"4k3/pp3ppp/8/3R4/4P3/8/PP3PPP/4K3 w", "4k3/pp3ppp/8/3R4/4P3/8/PP3PPP/4K3 b"}) {
        const int32_t with_centre = cold_evaluation(fen);
        const int32_t centre = centre_control(WHITE) - centre_control(BLACK);
        ASSERT_NE(centre % 2, 0) << fen;
        const int32_t s = side_to_move == WHITE ? 1 : -1;
        eval_weights[WEIGHT_CENTRE] = 0;
        const int32_t without = cold_evaluation(fen);
        eval_weights[WEIGHT_CENTRE] = 2;
        EXPECT_EQ(with_centre - without, (s * centre * 2) >> 2) << fen;
    }
}

// The colour-reversed image scores alike for its side to move, also where
// the shifted endgame terms round.
TEST(Evaluation043, MirroredPositionScoresAlike) {
    for (const char* fen : {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w",
                            "4k3/pp3ppp/8/3R4/4P3/8/PP3PPP/4K3 w", "2k5/8/8/8/8/6q1/P7/7K w",
                            "4k3/pp3ppp/4n3/8/3PP3/8/PP3PPP/4K3 b", "6k1/5ppp/8/7q/8/8/5PPP/R3Q1K1 w"}) {
        const int32_t original = cold_evaluation(fen);
        mirror_position();
        clear_pawn_hash();
        EXPECT_EQ(evaluate(), original) << fen;
    }
}

}  // namespace
