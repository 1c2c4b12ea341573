/*
 * Checks the engine's precomputed evaluation tables against hand-worked cases: the exchange-loss
 * table indexed by piece code and two attack bytes, the least-valuable-attacker lookups, king
 * distance, piece-square entries and square colour. The exchange table is checked case by case
 * against see_from_attack_masks, which works out the same loss directly. Over the whole 13×256×256
 * range it is checked against the exchange_loss reader and against each piece's value in pawn
 * units.
 */
#include <gtest/gtest.h>

#include "board/board.h"
#include "board/exchange_table.h"
#include "board/square_tables.h"
#include "eval/distance.h"
#include "eval/tables.h"
#include "support/positions.h"

namespace {

struct ExchangeCase {
    const char* what;
    int32_t piece;
    // White's attacks on the square: for a white man these are its defenders, for a black man its
    // attackers.
    int32_t white_byte;
    int32_t black_byte;
    // Material lost in pawn units; the undefended black rook, for instance, loses all 5.
    int32_t loss;
};

// Builds the byte for a single attacker of one kind. The count sits in the low bits under the kind
// bits, so ATTACK_ROOK | 2 stands for two rooks.
constexpr int32_t one(int32_t kind_bit) { return kind_bit | 1; }

TEST(Tables, ExchangeLosses) {
    const ExchangeCase cases[] = {
        {"knight: pawn attacks, minor defends", WHITE_KNIGHT, one(ATTACK_MINOR), one(ATTACK_PAWN), 2},
        {"rook: knight attacks, pawn defends", WHITE_ROOK, one(ATTACK_PAWN), one(ATTACK_MINOR), 2},
        {"queen defended once, attacked by the king", WHITE_QUEEN, one(ATTACK_MINOR), one(ATTACK_KING), 0},
        {"pawn: two rooks attack, one rook defends", WHITE_PAWN, one(ATTACK_ROOK), ATTACK_ROOK | 2, 1},
        {"pawn: rook attacks, queen defends", WHITE_PAWN, one(ATTACK_QUEEN), one(ATTACK_ROOK), 0},
        {"no attackers", WHITE_QUEEN, 0, 0, 0},
        {"black man, no defenders", BLACK_ROOK, one(ATTACK_QUEEN), 0, 5},
        {"king without defenders", WHITE_KING, 0, one(ATTACK_PAWN), 100},
        {"empty square", EMPTY, 255, 255, 0},
    };
    for (const ExchangeCase& c : cases) {
        EXPECT_EQ(see_from_attack_masks(c.piece, c.white_byte, c.black_byte), c.loss) << c.what;
        // The direct computation and the table must agree on every listed case.
        EXPECT_EQ(exchange_table[c.piece][c.white_byte][c.black_byte], c.loss) << c.what;
    }
}

// Every byte pair, however many attackers it claims, gives a loss within
// the man's value.
TEST(Tables, ExchangeTableIsBounded) {
    // The 13 piece codes include EMPTY, whose entries stay 0 even for the full bytes 255.
    for (int32_t piece = 0; piece < 13; ++piece)
        for (int32_t w = 0; w < 256; ++w)
            for (int32_t b = 0; b < 256; ++b) ASSERT_LE(exchange_table[piece][w][b], piece_pawn_units[piece]);
}

// The reader that spares the table for a man unattacked or undefended
// gives the table's own entries.
TEST(Tables, ExchangeLossesAsTheTableHasThem) {
    for (int32_t piece = 0; piece < 13; ++piece)
        for (int32_t w = 0; w < 256; ++w)
            for (int32_t b = 0; b < 256; ++b)
                ASSERT_EQ(exchange_loss(piece, w, b), exchange_table[piece][w][b]) << piece << " " << w << " " << b;
}

TEST(Tables, LeastValuableAttacker) {
    // The pawn is the least valuable kind present, so the queen bit is ignored.
    EXPECT_EQ(lva_value[(ATTACK_PAWN | ATTACK_QUEEN) >> 3], 1);
    EXPECT_EQ(lva_value[ATTACK_KING >> 3], 100);
    EXPECT_EQ(lva_value[0], 10);
    // Removing the cheapest attacker clears the pawn kind and lowers the remaining count by one.
    EXPECT_EQ(lva_remove[ATTACK_PAWN | ATTACK_ROOK | 2], ATTACK_ROOK | 1);
    EXPECT_EQ(lva_remove[ATTACK_ROOK | 3], ATTACK_ROOK | 2);  // surplus attackers of the lowest kind
    EXPECT_EQ(lva_remove[2], 1);
    EXPECT_EQ(lva_remove[255], 0);
}

TEST(Tables, DistanceAndPieceSquareTables) {
    EXPECT_EQ(distance(A1, H8), 7);
    EXPECT_EQ(distance(H1, A8), 7);
    EXPECT_EQ(distance(E4, D5), 1);
    EXPECT_EQ(distance(E4, E4), 0);
    EXPECT_EQ(pst[BLACK_PAWN][E7], pst[WHITE_PAWN][E2]);
    EXPECT_EQ(pst[BLACK_PAWN][E7], 7);
    EXPECT_EQ(pst[BLACK_KING][G8], 10);
    EXPECT_EQ(king_endgame_pst[H2], 1);
    EXPECT_EQ(king_endgame_pst[H7], 4);
    // A1 and H8 share colour 1 while index 0 gives 0, so index 0 is not A1 in this layout.
    EXPECT_EQ(square_colour[A1], 1);
    EXPECT_EQ(square_colour[B1], 0);
    EXPECT_EQ(square_colour[H8], 1);
    EXPECT_EQ(square_colour[0], 0);
}

}  // namespace
