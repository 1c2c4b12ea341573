/*
 * Tests the board attack queries against positions built from FEN text by setup: the step tables,
 * square_attacked_by, in_check, the check maps filled by compute_check_squares, and
 * move_gives_check. Each test resets the position first, and the check maps are read only after
 * compute_check_squares has run on that position.
 */
#include <gtest/gtest.h>

#include "board/attack.h"
#include "board/board.h"
#include "support/positions.h"

namespace {

// The tables are indexed by the signed difference of two board indices, so negative indices are
// read too. 119 is seven steps of 17, so the queen and bishop tables give 17 with the difference's
// sign, while a rook has no line there.
TEST(Attack, LineTables) {
    EXPECT_EQ(queen_step[119], 17);
    EXPECT_EQ(bishop_step[-119], -17);
    EXPECT_EQ(rook_step[119], 0);
    EXPECT_EQ(rook_step[7], 1);
    EXPECT_EQ(rook_step[8], 0);
    EXPECT_EQ(knight_delta[33], 33);
    EXPECT_EQ(knight_delta[32], 0);
    for (const int8_t* table : {knight_delta, bishop_step, rook_step, queen_step}) EXPECT_EQ(table[0], 0);
    // Every difference of two board indices can be looked up.
    EXPECT_EQ(queen_step[-255], 0);
    EXPECT_EQ(queen_step[255], 0);
}

// side is the attacking side; expected is the attacker's piece code, or 0 when that side has none
// on the square.
struct AttackCase {
    const char* fen;
    const char* square;
    int32_t side;
    int32_t expected;
};

TEST(Attack, SquareAttackedByReportsTheFirstClassFound) {
    // A queen is reported under the class of the line it attacks along, bishop for a diagonal and
    // rook for a file or rank, so the queen on h1 appears as WHITE_BISHOP or WHITE_ROOK.
    const AttackCase cases[] = {
        {"4k3/8/8/8/8/8/3P4/4K2Q w", "e3", WHITE, WHITE_PAWN},   // pawns are probed first
        {"4k3/8/8/8/8/8/8/4K2Q w", "e4", WHITE, WHITE_BISHOP},   // a queen on a diagonal
        {"4k3/8/8/8/8/8/8/4K2Q w", "h5", WHITE, WHITE_ROOK},     // a queen on a file
        {"4k3/8/8/8/8/7K/8/q7 b", "d4", BLACK, BLACK_BISHOP},
        {"4k3/8/8/8/8/7K/8/q7 b", "a5", BLACK, BLACK_ROOK},
        {"4k3/8/8/8/8/7K/8/q7 b", "e6", BLACK, 0},
        {"4k3/8/8/8/8/8/6P1/4K2Q w", "f3", WHITE, WHITE_PAWN},
        {"4k3/8/8/8/8/8/8/4K1N1 w", "f3", WHITE, WHITE_KNIGHT},
        {"4k3/8/8/8/8/8/8/4K3 w", "d2", WHITE, WHITE_KING},
        {"4k3/8/8/8/8/8/8/4K3 w", "d3", WHITE, 0},
        {"k7/8/8/8/8/8/1p6/7K w", "a1", BLACK, BLACK_PAWN},
        {"k7/8/8/8/8/8/1p6/7K w", "b1", BLACK, 0},
    };
    for (const AttackCase& c : cases) {
        setup(c.fen);
        EXPECT_EQ(square_attacked_by(sq(c.square), c.side), c.expected) << c.fen << " " << c.square;
    }
}

// Only the first man on a line counts. A pin is not checked: the pinned bishop on e2 still attacks
// d3.
TEST(Attack, XrayDoesNotAttackButAPinnedManDoes) {
    setup("4k3/8/8/8/8/8/6N1/4K2Q w");
    EXPECT_EQ(square_attacked_by(sq("f3"), BLACK), 0);
    EXPECT_EQ(square_attacked_by(sq("d5"), WHITE), 0);  // the knight on g2 shields the queen
    setup("4k3/4r3/8/8/8/8/4B3/4K3 w");
    EXPECT_EQ(square_attacked_by(sq("d3"), WHITE), WHITE_BISHOP);  // the bishop on e2 is pinned
}

TEST(Attack, InCheckInTheStartPosition) {
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    EXPECT_EQ(in_check(WHITE), 0);
    EXPECT_EQ(in_check(BLACK), 0);
    setup("4k3/8/8/8/8/8/8/4K2r w");
    EXPECT_NE(in_check(WHITE), 0);
}

// Here the maps describe checks on Black's king on e8. The bits traced from the cases are 1 pawn,
// 2 knight, 4 bishop, 8 rook and 16 queen; d7 gets 1+4+16 because it is next to e8 on a diagonal.
TEST(Attack, CheckMapsOfTheStartPosition) {
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    compute_check_squares();
    // The index range A1..H8 also covers off-board indices, so those are skipped.
    for (int32_t s = A1; s <= H8; ++s) {
        if (!is_playing_square(s)) continue;
        int32_t expected = 0;
        if (s == D7 || s == F7) expected = 1 + 4 + 16;
        if (s == E7 || s == D8 || s == F8) expected = 8 + 16;
        if (s == C7 || s == G7 || s == D6 || s == F6) expected = 2;
        EXPECT_EQ(check_squares[s], expected) << s;
        EXPECT_EQ(discovery_dir[s], 0) << s;
    }
}

// The knight on e4 blocks the rook's file toward e8. Squares in front of the knight take rook and
// queen bits, and squares behind it get none.
TEST(Attack, DiscoveredChecks) {
    setup("4k3/8/8/8/4N3/8/8/4R1K1 w");
    compute_check_squares();
    EXPECT_EQ(discovery_dir[E4], 16);
    for (const char* s : {"e5", "e6", "e7"}) EXPECT_EQ(check_squares[sq(s)], 8 + 16) << s;
    for (const char* s : {"e2", "e3"}) EXPECT_EQ(check_squares[sq(s)] & (8 + 16), 0) << s;
    for (const auto& [to, expected] : {std::pair{"c3", 2}, {"f6", 1}, {"c5", 2}}) {
        const Move m = move_from(E4, sq(to));
        EXPECT_EQ(move_gives_check(&m), expected) << to;
    }
}

// 1 marks a check by the moved man itself, 2 a check uncovered behind it. e5-f7 gives 1 although
// it also opens the a1 queen's diagonal to h8, so a direct check takes precedence.
TEST(Attack, MoveGivesCheckByPieceKind) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        int32_t expected;
    } const cases[] = {
        {"4k3/8/8/8/8/8/3P4/4K3 w", "d2", "d3", 0},
        {"8/8/8/4k3/8/3P4/8/4K3 w", "d3", "d4", 1},
        {"4k3/8/8/8/8/8/8/R3K3 w", "a1", "a8", 1},
        {"4k3/8/8/8/8/8/8/R3K3 w", "a1", "a7", 0},
        {"4k3/8/8/8/8/8/8/4KB2 w", "f1", "b5", 1},
        {"4k3/8/8/8/8/8/8/4KB2 w", "f1", "c4", 0},
        {"4k3/3p4/8/8/8/8/8/4KQ2 w", "f1", "a6", 0},
        {"4k3/8/8/8/8/8/8/3QK3 w", "d1", "h5", 1},
        // A man moving along the line it blocks uncovers nothing.
        {"4k3/8/8/8/4P3/8/8/4R1K1 w", "e4", "e5", 0},
        {"4k3/8/8/3p4/4P3/8/8/4R1K1 w", "e4", "d5", 2},
        {"7k/8/8/4N3/8/8/8/Q3K3 w", "e5", "d7", 2},
        {"7k/8/8/4N3/8/8/8/Q3K3 w", "e5", "f7", 1},
        {"7k/8/8/4N3/8/8/8/Q3K3 w", "e5", "c4", 2},
        {"7k/8/8/8/3P4/8/1B6/4K3 w", "d4", "d5", 2},
    };
    for (const Case& c : cases) {
        setup(c.fen);
        const Move m = move_from(sq(c.from), sq(c.to));
        EXPECT_EQ(move_gives_check(&m), c.expected) << c.fen << " " << c.from << c.to;
    }
}

}  // namespace
