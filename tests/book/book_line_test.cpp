#include <gtest/gtest.h>

#include "book/book.h"
#include "search/search.h"
#include "support/positions.h"
#include "support/stdin_pipe.h"

namespace {

// Every book move of the position is listed, not only the one played; a
// tournament book's count comes negative.
TEST(BookLine, ListsEveryMove) {
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    const uint32_t moves[] = {pack_book_move(move_from(sq("e2"), sq("e4"))),
                              pack_book_move(move_from(sq("d2"), sq("d4")))};
    EXPECT_EQ(output_of([&] { print_book_line(moves, 2); }), "0 0 0 0 (e2e4 d2d4 )\n");
    EXPECT_EQ(output_of([&] { print_book_line(moves, -1); }), "0 0 0 0 (e2e4 )\n");
    EXPECT_EQ(output_of([&] { print_book_line(moves, 0); }), "0 0 0 0 ()\n");
}

}  // namespace
