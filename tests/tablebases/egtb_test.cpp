#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/board.h"
#include "support/positions.h"
#include "tablebases/tablebases.h"
#include "tablebases/tables.h"

namespace {

// Whether a man could attack a square on an empty board.
bool may_attack(char piece, int32_t from, int32_t to) {
    const int32_t df = std::abs(from % 8 - to % 8), dr = std::abs(from / 8 - to / 8);
    if (piece == 'P') return to / 8 - from / 8 == 1 && df == 1;
    if (piece == 'R') return df == 0 || dr == 0;
    return df == 0 || dr == 0 || df == dr;
}

class Egtb : public ScratchDirectory {
protected:
    void SetUp() override {
        ScratchDirectory::SetUp();
        use_tables(TABLE_DIRECTORY);
    }
};

TEST_F(Egtb, RegistersTheGeneratedTables) {
    EXPECT_EQ(tb_max_men, 3);
    const int32_t kqk[10] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    const int32_t kqkr[10] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int32_t id = tb_find_by_counters(kqk);
    ASSERT_GT(id, 0);
    EXPECT_NE(tb_is_registered(id, WHITE), 0);
    EXPECT_NE(tb_is_registered(id, BLACK), 0);
    // A four-men table is known to the catalogue but has no files here.
    const int32_t four = tb_find_by_counters(kqkr);
    ASSERT_GT(four, 0);
    EXPECT_EQ(tb_is_registered(four, WHITE), 0);
}

// Mate in n moves for the side to move scores 30001 - 2n - ply; mated now
// scores ply - 30000.
TEST_F(Egtb, MateDistancesBecomeMateScoresAtTheProbingPly) {
    const struct {
        const char* fen;
        int32_t ply;
        int32_t score;
    } cases[] = {
        {"k7/8/1K6/8/8/8/8/6Q1 w", 1, 29998},  // Qg8 mate
        {"k7/8/1K6/8/8/8/8/6Q1 w", 6, 29993},
        {"k7/8/2K5/8/8/8/8/7Q w", 1, 29996},   // Kb6 Kb8 Qh8 mate
        {"k7/8/1K6/8/8/8/8/7R w", 2, 29997},   // Rh8 mate
        {"k7/1Q6/1K6/8/8/8/8/8 b", 3, -29997},  // mated
        {"k7/8/1K6/8/8/8/8/6Q1 b", 4, -29994},  // Kb8 Qg8 mate
        {"6q1/8/8/8/8/1k6/8/K7 b", 1, 29998},  // colours exchanged: Qg1 mate
        {"K7/1q6/1k6/8/8/8/8/8 w", 5, -29995},
    };
    for (const auto& c : cases) {
        const Probe p = probe(c.fen, c.ply);
        EXPECT_EQ(p.found, 1) << c.fen;
        EXPECT_EQ(p.score, c.score) << c.fen << " at ply " << c.ply;
    }
}

TEST_F(Egtb, KingAndQueenWhiteToMoveConvertsTheStoredValue) {
    const int32_t kqk[10] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    const int32_t id = tb_find_by_counters(kqk);
    const char* fens[] = {"k7/8/1K6/8/8/8/8/6Q1 w", "8/8/8/3k4/8/8/8/KQ6 w", "7k/8/8/8/8/8/8/K5Q1 w",
                          "8/8/8/8/4k3/8/8/Q6K w"};
    for (const char* fen : fens)
        for (const int32_t ply : {1, 10, 40, 79}) {
            const Probe p = probe(fen, ply);
            int32_t white[16] = {}, black[16] = {};
            white[12] = board_to_64[piece_list[piece_list[WHITE][1]][1]];  // the queen follows the king
            white[15] = board_to_64[king_square(WHITE)];
            black[15] = board_to_64[king_square(BLACK)];
            const int32_t v = tb_probe_value(id, WHITE, tb_index_function(id, WHITE)(white, black, TB_NO_EP, 0));
            ASSERT_GT(v, 0) << fen;
            ASSERT_LT(v, TB_NO_VALUE);
            EXPECT_EQ(p.found, 1);
            EXPECT_EQ(p.score, 2 * v - ply - 35533) << fen << " at ply " << ply;
        }
}

// Positions with the stronger side Black are looked up in the same tables
// with the lists swapped, the other side to move and the board mirrored:
// every one probes as its colour-exchanged twin.
TEST_F(Egtb, ColoursExchangedProbeAsTheirMirror) {
    int32_t compared = 0;
    for (const char* piece : {"P", "Q", "R"})
        for (int32_t wk = 0; wk < 64; ++wk)
            for (int32_t man = 8; man < 56; man += 5)
                for (int32_t bk = 0; bk < 64; bk += 5) {
                    if (wk == man || bk == man || wk == bk) continue;
                    if (std::abs(wk % 8 - bk % 8) <= 1 && std::abs(wk / 8 - bk / 8) <= 1) continue;
                    if (may_attack(piece[0], man, bk)) continue;  // keeps both sides to move legal
                    for (const int32_t side : {WHITE, BLACK}) {
                        const int32_t squares[3] = {wk, man, bk};
                        const int32_t mirrored[3] = {bk ^ 56, man ^ 56, wk ^ 56};
                        const std::string upper = std::string("K") + piece + "k";
                        const std::string lower = std::string("K") + static_cast<char>(piece[0] + 32) + "k";
                        const std::string fen = fen_of(upper, squares, side);
                        const std::string twin = fen_of(lower, mirrored, side ^ 1);
                        const Probe a = probe(fen.c_str(), 7);
                        const Probe b = probe(twin.c_str(), 7);
                        ASSERT_EQ(a.found, b.found) << fen << " / " << twin;
                        ASSERT_EQ(a.score, b.score) << fen << " / " << twin;
                        compared += a.found;
                    }
                }
    EXPECT_GT(compared, 10000);
}

// The tables agree with the engine's own rules (score_of_moves).
TEST_F(Egtb, ScoresAreTheNegamaxOfTheEnginesMoves) {
    int32_t checked = 0;
    for (const char* piece : {"P", "Q", "R"})
        for (int32_t wk = 0; wk < 64; wk += 3)
            for (int32_t man = 8; man < 56; man += 3)
                for (int32_t bk = 1; bk < 64; bk += 4) {
                    if (wk == man || bk == man || wk == bk) continue;
                    if (std::abs(wk % 8 - bk % 8) <= 1 && std::abs(wk / 8 - bk / 8) <= 1) continue;
                    if (may_attack(piece[0], man, bk)) continue;
                    for (const int32_t side : {WHITE, BLACK}) {
                        const int32_t squares[3] = {wk, man, bk};
                        const std::string fen = fen_of(std::string("K") + piece + "k", squares, side);
                        const Probe here = probe(fen.c_str(), 0);
                        ASSERT_EQ(here.found, 1) << fen;
                        ASSERT_EQ(here.score, score_of_moves()) << fen;
                        ++checked;
                    }
                }
    EXPECT_GT(checked, 10000);
}

// With only the first side's table present, Black's queen is found with
// Black to move and not with White to move.
TEST_F(Egtb, ExchangedColoursUseTheOtherSideToMove) {
    copy_table("kqk.nbw");
    use_tables(path_.c_str());
    EXPECT_EQ(probe("6q1/8/8/8/8/1k6/8/K7 b", 1).found, 1);
    EXPECT_EQ(probe("6q1/8/8/8/8/1k6/8/K7 w", 1).found, 0);
    EXPECT_EQ(probe("k7/8/1K6/8/8/8/8/6Q1 w", 1).found, 1);
    EXPECT_EQ(probe("k7/8/1K6/8/8/8/8/6Q1 b", 1).found, 0);
}

TEST_F(Egtb, DrawsScoreZeroAtAnyPly) {
    const char* fens[] = {
        "8/8/3k4/8/8/2B5/8/6K1 w",  // king and bishop
        "8/8/3k4/8/8/2n5/8/6K1 b",  // king and knight, colours exchanged
        "8/8/4k3/8/4K3/4P3/8/8 w",  // Black keeps the opposition
        "4k3/4P3/4K3/8/8/8/8/8 b",  // stalemate
        "k7/8/8/8/8/8/P7/K7 w",     // rook pawn, king in the corner
        "8/8/8/8/8/2k5/3Q4/7K b",   // the queen is taken
    };
    for (const char* fen : fens)
        for (const int32_t ply : {0, 1, 17, 79}) {
            const Probe p = probe(fen, ply);
            EXPECT_EQ(p.found, 1) << fen;
            EXPECT_EQ(p.score, 0) << fen << " at ply " << ply;
        }
}

TEST_F(Egtb, KingAndPawnWins) {
    // King in front of its pawn on the sixth rank wins with either side to move.
    const Probe white = probe("4k3/8/4K3/4P3/8/8/8/8 w", 2);
    const Probe black = probe("4k3/8/4K3/4P3/8/8/8/8 b", 2);
    EXPECT_EQ(white.found, 1);
    EXPECT_GT(white.score, 29000);
    EXPECT_EQ(black.found, 1);
    EXPECT_LT(black.score, -29000);
    // The pawn promotes at once.
    const Probe promotes = probe("8/4P3/8/8/8/8/k7/4K3 w", 0);
    EXPECT_EQ(promotes.found, 1);
    EXPECT_GT(promotes.score, 29000);
}

TEST_F(Egtb, MaterialWithoutATableIsNotProbed) {
    const char* fens[] = {
        "k7/8/8/8/8/8/8/K7 w",            // bare kings
        "k7/8/8/8/8/8/8/KQ5r w",          // four men: no files
        "k7/8/8/8/8/8/8/1QQQQK2 w",       // four of a kind
        "kq6/qq6/8/8/8/8/8/QQQQQ2K w",   // five queens
        "k7/8/8/8/8/8/BBBBNNNN/K3RRRR w",
    };
    for (const char* fen : fens) {
        const Probe p = probe(fen, 1);
        EXPECT_EQ(p.found, 0) << fen;
        EXPECT_EQ(p.score, UNTOUCHED) << fen;
    }
}

TEST_F(Egtb, WithoutTablesNothingIsProbed) {
    for (const char* directories : {"no-such-directory", "", " ; , "}) {
        use_tables(directories);
        EXPECT_EQ(tb_max_men, 0) << directories;
        const Probe p = probe("k7/8/1K6/8/8/8/8/6Q1 w", 1);
        EXPECT_EQ(p.found, 0);
        EXPECT_EQ(p.score, UNTOUCHED);
    }
}

}  // namespace
