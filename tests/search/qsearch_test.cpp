/*
 * Checks three edge cases of quiescence search, each on the position after a move made with
 * make_move. A node where the mover can take the enemy king returns NO_SCORE - 1. A checkmated
 * node returns 1 - MATE_SCORE and stores no table entry. A node past the last ply returns the
 * static evaluation shifted by grain_shift and generates no moves.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board/board.h"
#include "board/make.h"
#include "board/movegen.h"
#include "eval/eval.h"
#include "search/qsearch.h"
#include "search/search.h"
#include "search/tt.h"
#include "support/poll_hook.h"
#include "support/positions.h"
#include "support/search_fixtures.h"

namespace {

TEST_F(QuiescenceSearch, KingCaptureEndsTheNode) {
    // The last move left White's king to the rook.
    setup("4k3/8/8/8/8/1p6/P3r3/4K3 w");
    make_move(move_from(sq("a2"), sq("a3")));
    EXPECT_EQ(qsearch(20000, 0, 3), NO_SCORE - 1);
}

TEST_F(QuiescenceSearch, MatedInCheckStoresNothing) {
    setup("6k1/5ppp/8/8/8/8/8/R5K1 w");
    Move mate = move_from(sq("a1"), sq("a8"));
    mate.gives_check = 1;
    make_move(mate);
    EXPECT_EQ(qsearch(0, 0, 3), 1 - MATE_SCORE);
    EXPECT_EQ(tt_probe_key(current_record().hash_key), nullptr);
}

TEST_F(QuiescenceSearch, LastPlyReturnsTheStaticScore) {
    setup("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ");
    position_stack[0].fifty_counter = 0;
    // Copies of the root fill the stack up to the last ply, and the zero fifty-move counter keeps
    // them from counting as repetitions.
    for (int32_t g = 1; g <= MAX_PLY - 1; ++g) position_stack[g] = position_stack[0];
    game_ply = search_ply = MAX_PLY - 1;
    Move* const end_before = move_list_start[MAX_PLY];
    const int32_t v = qsearch(NO_SCORE, 0, MAX_PLY + 1);
    EXPECT_EQ(v, evaluate() >> grain_shift);
    EXPECT_EQ(move_list_start[MAX_PLY], end_before);  // nothing generated
    setup("4k3/8/8/8/8/8/8/4K3 w");
}

}  // namespace
