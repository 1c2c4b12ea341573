/*
 * These tests check the king-safety, centre-control, development and trapped-piece terms against
 * hand-counted positions. Each test loads a FEN with setup() or builds a pawn-hash entry with
 * cold_pawn_entry(). Terms that read attack data (king_attack, centre_control) are called only
 * after evaluate() has run on the position. The build flags kRelease043 and kChess960 pick which
 * expected number applies, so one test covers every build.
 */
#include <gtest/gtest.h>

#include "board/board.h"
#include "board/piece_values.h"
#include "eval/centre.h"
#include "eval/development.h"
#include "eval/eval.h"
#include "eval/king.h"
#include "eval/pawn_hash.h"
#include "eval/trapped_pieces.h"
#include "support/eval_support.h"
#include "support/positions.h"

namespace {

// The table includes style -1, outside the 0 to 4 range, which still gets weight 2.
TEST(KingSafety, WeightFollowsThePlayingStyle) {
    // Each pair is a playing style and the weight king_safety_weight must return for it.
    const int32_t expected[][2] = {{0, 1}, {1, 2}, {2, 2}, {3, 3}, {4, 2}, {-1, 2}};
    for (const auto& [style, weight] : expected) EXPECT_EQ(king_safety_weight(style), weight) << style;
}

struct ShelterCase {
    const char* what;
    const char* fen;
    // The labels give the meaning of the cases used here: 0 open, 1 half-open and 2 blocked
    // centre.
    int32_t centre_type;
    int32_t expected;
    int32_t expected_043;  // the weights of release 0.4.3
};

TEST(KingSafety, Shelter) {
    const ShelterCase cases[] = {
        {"three pawns in front, open centre", "6k1/8/8/8/8/8/5PPP/6K1 w -", 0, 56, 42},
        {"three pawns in front, blocked centre", "6k1/8/8/8/8/8/5PPP/6K1 w -", 2, 28, 21},
        {"three pawns in front, half-open centre", "6k1/8/8/8/8/8/5PPP/6K1 w -", 1, 42, 31},
        {"fianchetto with the pawn pushed", "6k1/8/8/8/8/6P1/5PBP/6K1 w -", 2, 24, 5 + 5 + 5},
        {"fianchetto without the pawn pushed", "6k1/8/8/8/8/8/5PBP/6K1 w -", 2, 4 + 7 + 7, 3 + 5 + 5},
        {"bishop beside the king", "6k1/8/8/8/8/8/5P2/5BK1 w -", 2, 5 + 7, 4 + 5},
        {"pawns beside the king", "6k1/8/8/8/8/8/5PKP/8 w -", 2, 5 + 5, 4 + 4},
        {"pawn two ahead only", "6k1/8/8/8/8/6P1/8/6K1 w -", 2, 3, 0},
        {"black mirrors white", "6k1/5pbp/6p1/8/8/8/8/6K1 b -", 2, 24, 15},
    };
    for (const ShelterCase& c : cases) {
        setup(c.fen);
        // king_shelter is asked about side_to_move, so the black case needs "b" in its FEN to
        // score the black king.
        EXPECT_EQ(king_shelter(side_to_move, c.centre_type), kRelease043 ? c.expected_043 : c.expected) << c.what;
    }
}

// Black's queen covers three squares next to the white king that only the
// king defends (2 each) and the square in front of them; the result rounds
// toward minus infinity (-30.47 becomes -31).
TEST(KingSafety, AttackOnTheKingZone) {
    setup("2k5/8/8/8/8/6q1/8/7K w -");
    // evaluate() must run first so the attack data that king_attack reads belongs to this
    // position.
    evaluate();
    // 100 x 1152 / 4096 = 28.13 in release 0.4.3.
    EXPECT_EQ(king_attack(WHITE, QUEEN_VALUE), kRelease043 ? -29 : -31);
    // No white man reaches the black king's zone here, so the call must give exactly 0.
    EXPECT_EQ(king_attack(BLACK, 0), 0);
}

TEST(KingSafety, PawnStormOnlyAgainstAKingOnTheOtherWing) {
    // The g4 pawn advances toward the black king on g8 while the white king stays on c1, the other
    // wing.
    const PawnHashEntry& e = cold_pawn_entry("6k1/8/8/8/6P1/8/8/2K5 w -");
    EXPECT_EQ(pawn_storm(WHITE, e), 2);
    EXPECT_EQ(pawn_storm(BLACK, e), 0);
    // Moving the white king to g1 puts both kings on one wing, and the storm bonus must vanish.
    const PawnHashEntry& same_wing = cold_pawn_entry("6k1/8/8/8/6P1/8/8/6K1 w -");
    EXPECT_EQ(pawn_storm(WHITE, same_wing), 0);
}

TEST(CentreControl, PawnOnE4AndItsMirror) {
    setup("4k3/8/8/8/4P3/8/8/4K3 w -");
    evaluate();
    EXPECT_EQ(centre_control(WHITE), 3 * 4 + 2 * 4);  // d5 and f5, by a pawn
    EXPECT_EQ(centre_control(BLACK), 0);
    // This is the colour mirror, a black pawn on e5, which must give black the same 20.
    setup("4k3/8/8/4p3/8/8/8/4K3 b -");
    evaluate();
    EXPECT_EQ(centre_control(BLACK), 3 * 4 + 2 * 4);
}

TEST(Development, StartPosition) {
    const PawnHashEntry& e = cold_pawn_entry("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    // 2 + 5 + 7 + 1 + 7 + 5 + 2 = 29 faults; the Chess960 count over the
    // back rank is 1 + 5 + 7 + 7 + 5 + 1 = 26.
    const int32_t expected = kChess960 ? -178 : -208;
    EXPECT_EQ(development(WHITE, e), expected);
    EXPECT_EQ(development(BLACK, e), expected);
    // The start position is symmetric, so both sides must get the same centre score.
    EXPECT_EQ(centre_control(WHITE), centre_control(BLACK));
}

// Knights on the corners and bishops with own men on both diagonals give
// the Chess960 count 52, beyond the table's last entry.
TEST(Development, FaultCountBeyondTheTableIsBounded) {
    const PawnHashEntry& e = cold_pawn_entry("k7/8/8/8/8/8/PPPPPPPK/NBBBBBBN b -");
    // Each bishop is hemmed in by its own pawns and each corner knight is undeveloped.
    EXPECT_EQ(development(WHITE, e), kChess960 ? -228 : -58);
}

struct PieceTrapCase {
    const char* what;
    const char* fen;
    int32_t white;
    int32_t black;
};

TEST(PieceTraps, TrappedBishops) {
    const PieceTrapCase cases[] = {
        {"bishop a7 cannot take b6 with profit", "r2qkbnr/Bpp1pppp/1pn5/3p4/8/8/PPPPPPPP/RN1QKBNR w KQkq", -150, 0},
        {"bishop a7 wins the b6 pawn", "r3kbnr/B2ppppp/1p6/8/8/8/PPPPPPPP/RN1QKBNR w KQkq", 0, 0},
        {"black bishop h2 against g3", "4k3/8/8/8/8/6P1/5P1b/4K3 w -", 0, -150},
    };
    for (const PieceTrapCase& c : cases) {
        setup(c.fen);
        EXPECT_EQ(trapped_bishops(WHITE), c.white) << c.what;
        EXPECT_EQ(trapped_bishops(BLACK), c.black) << c.what;
    }
}

TEST(PieceTraps, ShutInRooks) {
    const PieceTrapCase cases[] = {
        {"king f1, rook h1", "6k1/8/8/8/8/8/6PP/5K1R w -", -64, 0},
        {"bishop on h3 against the g2 hole", "6k1/8/8/8/8/7b/7P/5K1R w -", -94, 0},
        {"king b1, rook a1", "6k1/8/8/8/8/8/P7/RK6 w -", -64, 0},
        {"no pawn on the rook's file", "6k1/8/8/8/8/8/6P1/5K1R w -", 0, 0},
        {"black king g8, rook h8", "5k1r/7p/8/8/8/8/8/4K3 w -", 0, -64},
    };
    for (const PieceTrapCase& c : cases) {
        const PawnHashEntry& e = cold_pawn_entry(c.fen);
        // With every castling right lost, all builds must score the rook as shut in.
        current_record().castling_lost = LOST_ALL;
        EXPECT_EQ(shut_in_rooks(WHITE, e), c.white) << c.what;
        EXPECT_EQ(shut_in_rooks(BLACK, e), c.black) << c.what;
        // While castling can still free the rook, only the Chess960 build lets it be.
        current_record().castling_lost = 0;
        EXPECT_EQ(shut_in_rooks(WHITE, e), kChess960 ? 0 : c.white) << c.what;
        EXPECT_EQ(shut_in_rooks(BLACK, e), kChess960 ? 0 : c.black) << c.what;
    }
}

}  // namespace
