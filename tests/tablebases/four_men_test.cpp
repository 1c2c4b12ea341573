#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/score.h"
#include "board/status.h"
#include "support/positions.h"
#include "tablebases/tablebases.h"
#include "tablebases/tables.h"

namespace {

// Rook against knight, made by the generator at build time, judged by
// answers found without it: endgame theory, stockfish and the engine's own
// rules.
class FourMen : public testing::Test {
protected:
    void SetUp() override {
        use_tables(FOUR_MEN_DIRECTORY);
        const int32_t krkn[10] = {0, 0, 0, 1, 0, 0, 1, 0, 0, 0};
        id_ = tb_find_by_counters(krkn);
        ASSERT_GT(id_, 0);
        ASSERT_NE(tb_is_registered(id_, WHITE), 0);
        ASSERT_NE(tb_is_registered(id_, BLACK), 0);
    }
    void TearDown() override { use_tables(""); }
    int32_t id_ = 0;
};

// The longest win of rook against knight that theory knows is a mate in 40.
TEST_F(FourMen, LongestWinIsTheMateInFortyOfTheory) {
    EXPECT_EQ(tb_max_men, 4);
    int32_t longest = 0;
    for (uint64_t i = 0; i < tb_index_count(id_); ++i) {
        const int32_t v = tb_probe_value(id_, WHITE, i);
        if (v != TB_NO_VALUE && v > 0) longest = std::max(longest, TB_MATE_VALUE + 1 - v);
    }
    EXPECT_EQ(longest, 40);
}

TEST_F(FourMen, MateDistancesAgreeWithStockfish) {
    const struct {
        const char* fen;
        int32_t score;
    } cases[] = {
        // Stockfish at depth 30 finds these mates and none shorter.
        {"n7/3R4/8/8/8/2K5/k7/8 w", mate_in(3, 1)},
        {"n7/3R4/8/8/8/2K5/k7/8 b", mated_in(6, 1)},
        {"8/8/2R5/8/8/8/3K4/2n3k1 w", mate_in(7, 1)},
        // The same with the colours exchanged.
        {"2N3K1/3k4/8/8/8/2r5/8/8 b", mate_in(7, 1)},
        // One of the longest wins.
        {"8/2R5/8/8/7k/3K4/8/4n3 w", mate_in(40, 1)},
    };
    for (const auto& c : cases) {
        const Probe p = probe(c.fen, 1);
        EXPECT_EQ(p.found, 1) << c.fen;
        EXPECT_EQ(p.score, c.score) << c.fen;
    }
}

TEST_F(FourMen, DrawsThatTheRulesForce) {
    // The knight, pinned on the king's rank, cannot move, and the king is
    // boxed in: stalemate.
    const char* stalemate = "kn5R/8/1K6/8/8/8/8/8 b";
    setup(stalemate);
    EXPECT_EQ(game_status(), STATUS_STALEMATE);
    EXPECT_EQ(probe(stalemate, 1).score, 0);

    // The knight checks king and rook at once: whatever White plays, it
    // takes the rook, and king and knight cannot mate.
    const char* fork = "8/8/8/8/8/4k3/3n4/1K3R2 w";
    setup(fork);
    generate_legal_moves();
    const std::vector<Move> replies(move_list_start[0], move_list_start[1]);
    EXPECT_FALSE(replies.empty());
    for (const Move& m : replies) {
        make_move(m);
        const Move takes = move_from(sq("d2"), sq("f1"));
        make_move(takes);
        char text[MOVE_TEXT_SIZE];
        EXPECT_EQ(game_status(), STATUS_INSUFFICIENT_MATERIAL) << move_to_string(m, text);
        unmake_move(takes);
        unmake_move(m);
    }
    const Probe p = probe(fork, 1);
    EXPECT_EQ(p.found, 1);
    EXPECT_EQ(p.score, 0);
}

// Over a sample of the table, with either side to move: every score is the
// negamax of the engine's own moves, which only the true distances satisfy
// (each win rests on a shorter one, down to the mates that the engine's
// rules find), and every position probes as its colour-exchanged twin.
TEST_F(FourMen, SampledScoresAreTheNegamaxOfTheEnginesMoves) {
    int32_t checked = 0;
    for (uint64_t i = 0; i < tb_index_count(id_); i += 263)
        for (const int32_t side : {WHITE, BLACK}) {
            if (tb_probe_value(id_, side, i) == TB_NO_VALUE) continue;
            int32_t squares[4];  // white king, rook, black king, knight
            tb_squares_of_index(id_, i, squares);
            const std::string fen = fen_of("KRkn", squares, side);
            const Probe here = probe(fen.c_str(), 0);
            ASSERT_EQ(here.found, 1) << fen;
            ASSERT_EQ(here.score, score_of_moves()) << fen;
            const int32_t mirrored[4] = {squares[2] ^ 56, squares[3] ^ 56, squares[0] ^ 56, squares[1] ^ 56};
            const std::string twin = fen_of("KNkr", mirrored, side ^ 1);
            ASSERT_EQ(probe(twin.c_str(), 0).score, here.score) << fen << " / " << twin;
            ++checked;
        }
    EXPECT_GT(checked, 10000);
}

}  // namespace
