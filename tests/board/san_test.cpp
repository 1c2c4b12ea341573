/*
 * Tests both directions of SAN. move_to_san writes file, rank or full-square disambiguation,
 * captures, promotions and castling, and writes "*" for a move that is not legal. play_san_move
 * accepts loose forms: from-squares, dashes, check marks, zeros or lower case for castling, and
 * promotions with or without "=". It returns 1 and plays the move, or returns 0 and leaves
 * game_ply unchanged.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "support/positions.h"

namespace {

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

// The text is copied into the std::string while the buffer is still alive.
std::string san_of(const Move& m) {
    char text[MOVE_TEXT_SIZE];
    return move_to_san(m, text);
}

// Swaps the global piece letters for one scope. The destructor restores "PNBRQK" even when an
// expectation fails, so later tests see the default letters. Letters replace by position: with
// "BSLTDK" the knight's N becomes S and the queen's Q becomes D.
struct PieceLetters {
    explicit PieceLetters(const char* letters) { std::strcpy(piece_letters, letters); }
    ~PieceLetters() { std::strcpy(piece_letters, "PNBRQK"); }
};

TEST(SanWriter, PiecesPawnsAndCastling) {
    struct Case {
        const char* fen;
        const char* move;
        const char* san;
    } const cases[] = {
        {kStart, "g1f3", "Nf3"},
        {kStart, "e2e4", "e4"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w", "b1d2", "Nbd2"},
        {"7k/8/8/8/8/4R3/8/K3R3 w", "e1e2", "R1e2"},
        {"7k/8/8/8/8/4R3/8/K3R3 w", "e3e2", "R3e2"},
        // Three queens reach b2: the file alone does not tell them apart.
        {"8/8/8/7k/8/Q7/8/Q1Q1K3 w", "a1b2", "Qa1b2"},
        {"8/8/8/7k/8/Q7/8/Q1Q1K3 w", "a3b2", "Q3b2"},
        {"8/8/8/7k/8/Q7/8/Q1Q1K3 w", "c1b2", "Qcb2"},
        {"3r3k/4P3/8/8/8/8/8/4K3 w", "e7d8Q", "exd8Q"},
        {"3r3k/4P3/8/8/8/8/8/4K3 w", "e7e8N", "e8N"},
        {"4k3/8/8/3n4/8/8/8/3QK3 w", "d1d5", "Qxd5"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq", "e1g1", "O-O"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq", "e8c8", "O-O-O"},
    };
    for (const Case& c : cases) {
        setup(c.fen);
        EXPECT_EQ(san_of(legal_move(c.move)), c.san) << c.fen << " " << c.move;
    }
    // After Black's double step beside the e5 pawn, e5d6 captures en passant and is written like
    // any pawn capture.
    setup("4k3/3p4/8/4P3/8/8/8/4K3 b");
    make_move(legal_move("d7d5"));
    EXPECT_EQ(san_of(legal_move("e5d6")), "exd6");
}

TEST(SanWriter, IllegalPieceMoveAndOtherLetters) {
    setup(kStart);
    // G1 to G3 is no knight move, so the writer gives "*".
    EXPECT_EQ(san_of(move_from(G1, G3)), "*");
    PieceLetters german("BSLTDK");
    EXPECT_EQ(san_of(legal_move("g1f3")), "Sf3");
    setup("7k/4P3/8/8/8/8/8/4K3 w");
    // Promotion pieces use the same table, so a queen promotion reads D.
    EXPECT_EQ(san_of(legal_move("e7e8Q")), "e8D");
}

TEST(SanReader, AcceptsTheUsualForms) {
    struct Case {
        const char* fen;
        const char* san;
        const char* move;
    } const cases[] = {
        {kStart, "Nf3", "g1f3"},
        {kStart, "Ng1f3", "g1f3"},
        {kStart, "  Ng1-f3", "g1f3"},
        {kStart, "e4", "e2e4"},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w", "exd5", "e4d5"},
        {"7k/8/8/8/8/4R3/8/K3R3 w", "R1e2", "e1e2"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w", "Nbd2+", "b1d2"},
        {"4k3/8/8/8/7q/8/K7/4R3 b", "Qh4xe1#", "h4e1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq", "O-O", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq", "0-0-0", "e8c8"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq", "o-o", "e8g8"},
        {"4k3/8/8/8/8/8/8/5K2 w", "O-O", "f1g1"},  // any king move to g1
        {"7k/4P3/8/8/8/8/8/4K3 w", "e8=Q", "e7e8Q"},
        {"7k/4P3/8/8/8/8/8/4K3 w", "e8n", "e7e8N"},
    };
    for (const Case& c : cases) {
        setup(c.fen);
        const Move expected = legal_move(c.move);
        // ASSERT stops the loop, so the record read below always belongs to a move that was
        // played.
        ASSERT_EQ(play_san_move(c.san), 1) << c.fen << " " << c.san;
        // setup leaves game_ply at 0, so after one move the record at index game_ply - 1 holds the
        // move just played.
        const Move played = position_stack[game_ply - 1].move_played;
        EXPECT_EQ(played.from, expected.from) << c.san;
        EXPECT_EQ(played.to, expected.to) << c.san;
        EXPECT_EQ(played.promotion, expected.promotion) << c.san;
        EXPECT_EQ(game_ply, 1) << c.san;
    }
}

TEST(SanReader, RejectsWhatNamesNoSingleMove) {
    struct Case {
        const char* fen;
        const char* san;
    } const cases[] = {
        {kStart, "nf3"},                        // lower-case piece letter
        {"4k3/8/8/8/8/5N2/8/1N2K3 w", "Nd2"},  // two knights reach d2
        {kStart, "Nf4"},
        {kStart, "N"},
        {"7k/4P3/8/8/8/8/8/4K3 w", "e8"},  // which promotion?
    };
    for (const Case& c : cases) {
        setup(c.fen);
        EXPECT_EQ(play_san_move(c.san), 0) << c.san;
        // A rejected text plays nothing, so the ply count stays at the set-up position's 0.
        EXPECT_EQ(game_ply, 0) << c.san;
    }
    setup(kStart);
    testing::internal::CaptureStdout();
    EXPECT_EQ(play_san_move("   "), 0);
    // Flushing pushes the message out of the C stdio buffer before the captured output is read.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Illegal piece!\n");
}

}  // namespace
