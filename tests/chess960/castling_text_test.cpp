/*
 * Checks how castling moves are written as text and read back from it on Chess960 boards. text_of
 * writes a move, and parse_move reads a text against the list that collect_legal_moves fills,
 * putting the match in user_move. legal_castling from the shared support header picks out a
 * castling by its kind. Stdout is captured around each parse, because a refused text prints the
 * legal moves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/board.h"
#include "board/move_text.h"
#include "board/status.h"
#include "frontend/move_reader.h"
#include "support/positions.h"
#include "tests/chess960/castling_support.h"

namespace {

// King b1 with rooks a1 and h1: b1c1 is also an ordinary king move.
constexpr const char* kKingOnB1 = "rk5r/8/8/8/8/8/8/RK5R w KQkq";

TEST(Chess960Text, CastlingIsWrittenByItsSideInEveryMode) {
    for (const char* fen : {kKingOnB1, "rk5r/8/8/8/8/8/8/RK5R b KQkq", "r5kr/8/8/8/8/8/8/R5KR w KQkq"}) {
        setup(fen);
        for (int32_t uci : {0, 1}) {
            // Both values of uci_move_text must give the same castling text, for White and Black
            // and for a king on b1 or on g1.
            uci_move_text = uci;
            const bool white = side_to_move == WHITE;
            EXPECT_EQ(text_of(legal_castling(white ? KIND_WHITE_OO : KIND_BLACK_OO)), "O-O") << fen;
            EXPECT_EQ(text_of(legal_castling(white ? KIND_WHITE_OOO : KIND_BLACK_OOO)), "O-O-O") << fen;
        }
    }
    // Set back to 0 before the checks of a promotion, written "a7a8Q", and of an empty move,
    // written "-".
    uci_move_text = 0;
    setup("4k3/P7/8/8/8/8/8/4K3 w");
    EXPECT_EQ(text_of(move_from(sq("a7"), A8, WHITE_QUEEN)), "a7a8Q");
    EXPECT_EQ(text_of(Move{}), "-");
}

struct ReadCase {
    const char* text;
    int32_t kind;  // of the move read; -1 when nothing matches
    int32_t from;
    int32_t to;
};

TEST(Chess960Text, CastlingIsReadInAnyLetterCase) {
    const ReadCase cases[] = {
        {"O-O", KIND_WHITE_OO, B1, G1},      {"o-o", KIND_WHITE_OO, B1, G1},
        {"O-o", KIND_WHITE_OO, B1, G1},      {"o-O", KIND_WHITE_OO, B1, G1},
        {"O-O+", KIND_WHITE_OO, B1, G1},     {"O-O-O", KIND_WHITE_OOO, B1, C1},
        {"o-o-o", KIND_WHITE_OOO, B1, C1},   {"O-o-O ", KIND_WHITE_OOO, B1, C1},
        // The ordinary king move stands first in the list.
        {"b1c1", KIND_NORMAL, B1, C1},       {"b1g1", KIND_WHITE_OO, B1, G1},
        {"h1h5", KIND_NORMAL, H1, sq("h5")}, {"0-0", -1, 0, 0},
        {"O-", -1, 0, 0},                    {"O", -1, 0, 0},
        {"", -1, 0, 0},                      {"OO", -1, 0, 0},
    };
    setup(kKingOnB1);
    for (const ReadCase& c : cases) {
        // parse_move matches against the collected list, so the list is filled again before each
        // case.
        collect_legal_moves();
        testing::internal::CaptureStdout();
        const int32_t found = parse_move(c.text);
        std::fflush(stdout);
        testing::internal::GetCapturedStdout();
        // A match returns 1 and a refusal 0; cases with kind -1, such as "0-0" written with zeros,
        // must be refused.
        EXPECT_EQ(found, c.kind >= 0 ? 1 : 0) << c.text;
        if (found == 0) continue;
        EXPECT_EQ(user_move.kind, c.kind) << c.text;
        EXPECT_EQ(user_move.from, c.from) << c.text;
        EXPECT_EQ(user_move.to, c.to) << c.text;
    }
}

TEST(Chess960Text, SquaresOfACastlingWhoseKingStaysSelectIt) {
    setup("r5kr/8/8/8/8/8/8/R5KR b KQkq");
    collect_legal_moves();
    // Black's king stays on g8 in its short castling while the h8 rook goes to f8, so "g8g8" names
    // only that castling, and it is written back as "O-O".
    ASSERT_EQ(parse_move("g8g8"), 1);
    EXPECT_EQ(user_move.kind, KIND_BLACK_OO);
    EXPECT_EQ(text_of(user_move), "O-O");
}

// A refused text lists the legal moves with the castlings in their own form.
TEST(Chess960Text, RefusedCastlingListsTheLegalMoves) {
    // Only the short right is granted, so "O-O-O" has no move to match.
    setup("4k3/8/8/8/8/8/8/4K2R w K");
    collect_legal_moves();
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse_move("O-O-O"), 0);
    std::fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();
    // rfind with position 0 equals 0 only when the output begins with this header.
    EXPECT_EQ(printed.rfind("Legal moves:\n", 0), 0u) << printed;
    EXPECT_NE(printed.find("\nO-O\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("O-O-O"), std::string::npos) << printed;
    EXPECT_NE(printed.find("e1f1\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Hashkey: "), std::string::npos) << printed;

    collect_legal_moves();
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse_move("O-O"), 1);
    std::fflush(stdout);
    // An accepted text prints nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(user_move.kind, KIND_WHITE_OO);
}

}  // namespace
