/*
 * Tests that the legal-move list collected for the current position ends at an entry whose from
 * square is zero and has room for the longest list. They also test that parse_move matches move
 * text against that list. setup loads a position, collect_legal_moves fills legal_move_list, and
 * parse_move reads against that list, not against the board a search may stand on. When no entry
 * matches, parse_move prints the whole list, and outside the kRelease043 build it also prints the
 * board and the hash key.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "board/board.h"
#include "board/make.h"
#include "board/movegen.h"
#include "frontend/move_reader.h"
#include "support/positions.h"
#include "support/stdin_pipe.h"

namespace {

TEST(LegalMoveList, EndsWithAZeroFromSquare) {
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    collect_legal_moves();
    int32_t count = 0;
    while (legal_move_list[count].from != 0) ++count;
    EXPECT_EQ(count, 20);
    // Collecting the list leaves search_ply at zero, so the search's per-ply state is untouched.
    EXPECT_EQ(search_ply, 0);
    setup("7k/6Q1/6K1/8/8/8/8/8 b");
    collect_legal_moves();
    // Black has no legal move here, so the end mark is the very first entry.
    EXPECT_EQ(legal_move_list[0].from, 0);
}

// The longest lists fit the buffers: 218 legal moves for White here.
TEST(LegalMoveList, HoldsTheLongestList) {
    setup("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w");
    collect_legal_moves();
    int32_t count = 0;
    while (legal_move_list[count].from != 0) ++count;
    EXPECT_EQ(count, 218);
    // generate_moves fills the ply-0 slice of the search buffer; even at 218 moves that slice must
    // stay shorter than MOVES_PER_PLY_BOUND.
    generate_moves();
    EXPECT_LT(move_list_start[1] - move_list_start[0], MOVES_PER_PLY_BOUND);
}

TEST(MoveReader, MatchesTheLegalMoves) {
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

TEST(MoveReader, ListsTheLegalMovesOnFailure) {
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
TEST(MoveReader, FailureShowsThePositionOfTheLegalList) {
    setup("k7/4P3/8/8/8/8/8/4K3 w");
    collect_legal_moves();
    const std::string listing = expected_listing();
    // One move is made, then one move generated at the next ply, so the board stands two plies
    // past the collected list.
    make_move(legal_move_list[0]);
    generate_legal_moves();
    make_move(*move_list_start[search_ply]);
    EXPECT_EQ(output_of([] { parse_move("e2e5"); }), listing);
    // Puts search_ply back to zero, where the other tests expect it.
    search_ply = 0;
}

}  // namespace
