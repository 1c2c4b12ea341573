#include <gtest/gtest.h>

#include "board/board.h"
#include "book/book.h"
#include "search/control.h"
#include "search/output.h"
#include "search/think.h"
#include "support/fresh_engine.h"
#include "support/poll_hook.h"
#include "support/positions.h"
#include "support/stdin_pipe.h"
#include "tests/book/book_files.h"

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

// Every book move of the position is listed, not only the one played; a
// tournament book's count comes negative.
TEST(BookLine, ListsEveryMove) {
    setup(START);
    const uint32_t moves[] = {pack_book_move(move_from(sq("e2"), sq("e4"))),
                              pack_book_move(move_from(sq("d2"), sq("d4")))};
    EXPECT_EQ(output_of([&] { print_book_line(moves, 2); }), "0 0 0 0 (e2e4 d2d4 )\n");
    EXPECT_EQ(output_of([&] { print_book_line(moves, -1); }), "0 0 0 0 (e2e4 )\n");
    EXPECT_EQ(output_of([&] { print_book_line(moves, 0); }), "0 0 0 0 ()\n");
}

class BookHook : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        restart_engine_and_hooks();
        setup(START);
        write_file(BOOK_FILE_NAME, book_bytes({{start_key(), code_of(sq("e2"), sq("e4")), 0}}, false));
        open_books();
        poll_hook_armed = true;
        current_record().clock[WHITE] = TimeControl{TC_FIXED_DEPTH, 0, 0, 1, 0};
    }
    void TearDown() override {
        restart_engine_and_hooks();
        BookTest::TearDown();
    }
};

// The search plays the book's move, and says so only in post mode outside
// UCI; a played book move leaves the count of searches without one alone.
TEST_F(BookHook, BookMoveIsPlayedAndShown) {
    struct Case {
        int32_t post, uci;
        const char* shown;
    };
    const Case cases[] = {{1, 0, "0 0 0 0 (e2e4 )\n"}, {0, 0, ""}, {1, 1, ""}};
    for (const Case& c : cases) {
        post_mode = c.post;
        uci_mode = c.uci;
        book_miss_count = 3;
        pv_length = 0;
        EXPECT_EQ(output_of(think), c.shown);
        ASSERT_EQ(pv_length, 1);
        EXPECT_EQ(pv[0].from, sq("e2"));
        EXPECT_EQ(pv[0].to, sq("e4"));
        EXPECT_EQ(book_miss_count, 3);
    }
}

// The book is not asked while pondering, after five searches in a row
// without a book move, or with the own-book flag off; each such search
// counts as one more without it.
TEST_F(BookHook, BookIsSkipped) {
    struct Case {
        int32_t own_book, misses, ponder;
    };
    const Case cases[] = {{1, 5, PONDER_NONE}, {1, 0, PONDER_ACTIVE}, {0, 0, PONDER_NONE}};
    // A ponder search runs until it is stopped: the first poll stops it.
    poll_action = [] { abort_search = 1; };
    for (const Case& c : cases) {
        use_own_book = c.own_book;
        book_miss_count = c.misses;
        ponder_state = c.ponder;
        const std::string out = output_of(think);
        EXPECT_EQ(out.find("0 0 0 0 ("), std::string::npos) << out;
        EXPECT_EQ(book_miss_count, c.misses + 1);
        EXPECT_GE(pv_length, 1);
    }
}

}  // namespace
