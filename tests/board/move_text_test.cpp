#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "board/board.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/status.h"
#include "board/time_text.h"
#include "frontend/frontend.h"
#include "support/positions.h"
#include "support/stdin_pipe.h"

namespace {

struct UciMode {
    explicit UciMode(int32_t on) : saved(uci_mode) { uci_mode = on; }
    ~UciMode() { uci_mode = saved; }
    int32_t saved;
};

TEST(CoordinateText, PromotionLetterAndNullMove) {
    setup("4k3/4P3/8/8/8/8/4p3/K7 w");
    const Move white_queen = move_from(E7, E8, WHITE_QUEEN);
    const Move black_knight = move_from(E2, E1, BLACK_KNIGHT);
    Move null_move{};
    {
        UciMode uci(0);
        EXPECT_EQ(text_of(white_queen), "e7e8Q");
        EXPECT_EQ(text_of(black_knight), "e2e1N");
        EXPECT_EQ(text_of(null_move), "-");
    }
    UciMode uci(1);
    // Release 0.4.3 writes the same text in both protocols.
    EXPECT_EQ(text_of(white_queen), kRelease043 ? "e7e8Q" : "e7e8q");
    EXPECT_EQ(text_of(black_knight), kRelease043 ? "e2e1N" : "e2e1n");
    EXPECT_EQ(text_of(null_move), kRelease043 ? "-" : "0000");
    EXPECT_EQ(output_of([&] { print_move(move_from(E1, E2)); }), "e1e2");
}

TEST(CoordinateText, SquareNames) {
    char name[3];
    EXPECT_STREQ(square_name(A1, name), "a1");
    EXPECT_STREQ(square_name(H8, name), "h8");
    EXPECT_STREQ(square_name(sq("e4"), name), "e4");
}

TEST(CoordinateText, ReaderMatchesTheLegalMoves) {
    setup("k7/4P3/8/8/8/8/3P4/4K3 w");
    collect_legal_moves();
    for (const char* text : {"e7e8q", "e7e8Q"}) {
        ASSERT_EQ(parse_move(text), 1) << text;
        EXPECT_EQ(user_move.promotion, WHITE_QUEEN);
    }
    ASSERT_EQ(parse_move("e7e8n"), 1);
    EXPECT_EQ(user_move.promotion, WHITE_KNIGHT);
    // A fifth character that names no piece is ignored for other moves.
    for (const char* text : {"d2d4+", "d2d4 ", "d2d4x"}) {
        ASSERT_EQ(parse_move(text), 1) << text;
        EXPECT_EQ(user_move.to, sq("d4"));
    }
}

std::string expected_listing() {
    std::string listing = "Legal moves:\n";
    for (const Move* m = legal_move_list; m->from != 0; ++m) listing += text_of(*m) + "\n";
    if constexpr (kRelease043) return listing;
    listing += output_of([] { print_board(); });
    char key[40];
    std::snprintf(key, sizeof key, "Hashkey: %" PRIx64 "\n", current_record().hash_key);
    return listing + key;
}

TEST(CoordinateText, ReaderListsTheLegalMovesOnFailure) {
    setup("k7/4P3/8/8/8/8/8/4K3 w");
    collect_legal_moves();
    for (const char* text : {"e7e8", "E7E8Q", "e7", "", "a1a9", "i1a1", "e8e7"}) {
        int32_t result = -1;
        const std::string printed = output_of([&] { result = parse_move(text); });
        EXPECT_EQ(result, 0) << text;
        EXPECT_EQ(printed, expected_listing()) << text;
    }
    EXPECT_EQ(expected_listing().rfind("Legal moves:\ne1f1\ne1d1\n", 0), 0u);
    EXPECT_NE(expected_listing().find("\ne7e8Q\ne7e8R\ne7e8B\ne7e8N\n"), std::string::npos);
}

// While a search runs the board stands on a node of it; a move read against
// the collected list is reported with the position of that list.
TEST(CoordinateText, FailureShowsThePositionOfTheLegalList) {
    setup("k7/4P3/8/8/8/8/8/4K3 w");
    collect_legal_moves();
    const std::string listing = expected_listing();
    make_move(legal_move_list[0]);
    generate_legal_moves();
    make_move(*move_list_start[search_ply]);
    EXPECT_EQ(output_of([] { parse_move("e2e5"); }), listing);
    search_ply = 0;
}

TEST(BoardDiagram, StartPosition) {
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    const std::string separator = "+---+---+---+---+---+---+---+---+\n";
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

TEST(TimeText, Forms) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0.00"},         {999, "0.99"},        {5070, "5.07"},          {59999, "59.99"},
        {60000, "1:00"},     {600000, "10:00"},    {3599999, "59:59"},      {3600000, "1:00:00"},
        {3723000, "1:02:03"}, {36000000, "10:00:00"}, {3661000, "1:01:01"},
    };
    for (const auto& [ms, text] : cases) {
        char buffer[TIME_TEXT_SIZE];
        EXPECT_STREQ(format_time(ms, buffer), text) << ms;
    }
}

}  // namespace
