/*
 * Tests the text forms of moves and squares and the printed board. The fixture gives each test a
 * fresh engine, since the uci_move_text switch is global and the tests flip it. With the switch
 * off, promotions are written in upper case and a null move as a dash; with it on, the text
 * depends on kRelease043. Square names are written and read back for every playing square, and the
 * diagram of the start position is compared whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "board/move_text.h"
#include "support/fresh_engine.h"
#include "support/positions.h"
#include "support/stdin_pipe.h"

namespace {

// The tests switch between the protocols' move texts.
class CoordinateText : public FreshEngine {};

TEST_F(CoordinateText, PromotionLetterAndNullMove) {
    setup("4k3/4P3/8/8/8/8/4p3/K7 w");
    const Move white_queen = move_from(E7, E8, WHITE_QUEEN);
    const Move black_knight = move_from(E2, E1, BLACK_KNIGHT);
    Move null_move{};
    // With the switch at 0 the promotion letter is upper case for either colour.
    uci_move_text = 0;
    EXPECT_EQ(text_of(white_queen), "e7e8Q");
    EXPECT_EQ(text_of(black_knight), "e2e1N");
    EXPECT_EQ(text_of(null_move), "-");
    uci_move_text = 1;
    // Release 0.4.3 writes the same text in both protocols.
    EXPECT_EQ(text_of(white_queen), kRelease043 ? "e7e8Q" : "e7e8q");
    EXPECT_EQ(text_of(black_knight), kRelease043 ? "e2e1N" : "e2e1n");
    EXPECT_EQ(text_of(null_move), kRelease043 ? "-" : "0000");
    // print_move writes to standard output, and output_of returns what was written.
    EXPECT_EQ(output_of([&] { print_move(move_from(E1, E2)); }), "e1e2");
}

TEST_F(CoordinateText, SquareNamesBothWays) {
    char name[3];
    EXPECT_STREQ(square_name(A1, name), "a1");
    EXPECT_STREQ(square_name(H8, name), "h8");
    EXPECT_STREQ(square_name(sq("e4"), name), "e4");
    for (int32_t s = A1; s <= H8; ++s) {
        // The loop covers a range of square numbers that includes off-board ones, and
        // is_playing_square picks out the board squares.
        if (is_playing_square(s)) {
            // A name written and read back must give the same square, so both directions agree
            // over the whole board.
            EXPECT_EQ(read_square(square_name(s, name)), s) << name;
        }
    }
    // Only a lower-case file letter and a rank digit; a short text is not
    // read past its end.
    for (const char* text : {"E4", "i4", "e0", "e9", "e", ""}) EXPECT_EQ(read_square(text), -1) << text;
}

TEST(BoardDiagram, StartPosition) {
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    const std::string separator = "+---+---+---+---+---+---+---+---+\n";
    // Black's men are drawn between '=' signs and White's between spaces, both with upper-case
    // letters. Empty squares alternate between blank and a dot, and rank 8 comes first.
    const std::string expected = separator + "|=R=|=N=|=B=|=Q=|=K=|=B=|=N=|=R=|\n" + separator +
                                 "|=P=|=P=|=P=|=P=|=P=|=P=|=P=|=P=|\n" + separator +
                                 "|   | . |   | . |   | . |   | . |\n" + separator +
                                 "| . |   | . |   | . |   | . |   |\n" + separator +
                                 "|   | . |   | . |   | . |   | . |\n" + separator +
                                 "| . |   | . |   | . |   | . |   |\n" + separator +
                                 "| P | P | P | P | P | P | P | P |\n" + separator +
                                 "| R | N | B | Q | K | B | N | R |\n" + separator;
    EXPECT_EQ(output_of([] { print_board(); }), expected);
}

}  // namespace
