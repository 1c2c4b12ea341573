#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/exchange_table.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/status.h"
#include "support/positions.h"

namespace {

// Coordinate texts of a list, each with "+" when flagged.
std::string texts(const std::vector<Move>& moves) {
    std::string all;
    for (const Move& m : moves) {
        char text[MOVE_TEXT_SIZE];
        all += std::string(all.empty() ? "" : " ") + move_to_string(m, text) + (m.gives_check ? "+" : "");
    }
    return all;
}

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

// No attack bytes, taken as those of the position set up.
void clear_attack_bytes() {
    std::memset(white_attacks, 0, sizeof white_attacks);
    std::memset(black_attacks, 0, sizeof black_attacks);
    note_attack_bytes_built();
}

TEST(MoveGeneration, StartPositionOrder) {
    setup(kStart);
    const char* expected =
        "b1a3 b1c3 g1f3 g1h3 a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4";
    EXPECT_EQ(texts(generated(generate_moves)), expected);
    EXPECT_EQ(texts(generated(generate_legal_moves)), expected);
    clear_attack_bytes();
    EXPECT_TRUE(generated(generate_captures).empty());
    EXPECT_TRUE(generated(generate_checks).empty());
}

TEST(MoveGeneration, ListsGoToTheCurrentPly) {
    setup(kStart);
    make_move(move_from(E2, E4));
    generate_moves();
    EXPECT_EQ(move_list_start[1], move_list_start[0]);  // nothing was generated at ply 0
    EXPECT_EQ(move_list_start[2] - move_list_start[1], 20);
}

TEST(MoveGeneration, CastlingThatGivesCheckIsFlagged) {
    setup("5k2/8/8/8/8/8/8/4K2R w K");
    int32_t castlings = 0;
    for (const Move& m : generated(generate_legal_moves)) {
        if (!is_castling(m)) continue;
        ++castlings;
        EXPECT_EQ(m.gives_check, 1);
    }
    EXPECT_EQ(castlings, 1);
}

std::vector<Move> en_passant_of(const std::vector<Move>& moves) {
    std::vector<Move> ep;
    for (const Move& m : moves)
        if (m.kind == KIND_EN_PASSANT) ep.push_back(m);
    return ep;
}

TEST(MoveGeneration, EnPassantOrderDiffersBetweenTheGenerators) {
    setup("4k3/5p2/8/4P1P1/8/8/8/4K3 b");
    play("f7f5");
    EXPECT_EQ(texts(en_passant_of(generated(generate_moves))), "g5f6 e5f6");
    EXPECT_EQ(texts(en_passant_of(generated(generate_legal_moves))), "e5f6 g5f6");
    setup("4k3/8/8/8/4p1p1/8/5P2/4K3 w");
    play("f2f4");
    EXPECT_EQ(texts(en_passant_of(generated(generate_moves))), "e4f3 g4f3");
    EXPECT_EQ(texts(en_passant_of(generated(generate_legal_moves))), "g4f3 e4f3");
}

TEST(MoveGeneration, PinnedPawnTakesEnPassantOnlyPseudoLegally) {
    setup("4r1k1/3p4/8/4P3/8/8/8/4K3 b");
    play("d7d5");
    EXPECT_EQ(texts(en_passant_of(generated(generate_moves))), "e5d6");
    EXPECT_EQ(texts(en_passant_of(generated(generate_legal_moves))), "");
}

std::vector<Move> promotions_of(const std::vector<Move>& moves) {
    std::vector<Move> promotions;
    for (const Move& m : moves)
        if (m.promotion != EMPTY) promotions.push_back(m);
    return promotions;
}

// Queen first, then rook, bishop, knight; each flag is exact, also where the
// pawn's own origin blocked the line and for the under-promotions.
TEST(MoveGeneration, PromotionsAndTheirFlags) {
    struct Case {
        const char* fen;
        const char* promotions;
    } const cases[] = {
        {"8/4P3/4k3/8/8/8/8/K7 w", "e7e8Q+ e7e8R+ e7e8B e7e8N"},
        {"3r4/4P3/8/8/7k/8/8/K7 w", "e7d8Q+ e7d8R e7d8B+ e7d8N e7e8Q e7e8R e7e8B e7e8N"},
        {"3r4/4P3/2k5/8/8/8/8/K7 w", "e7d8Q e7d8R e7d8B e7d8N+ e7e8Q+ e7e8R e7e8B+ e7e8N"},
        {"8/8/8/8/8/k7/4p3/3R3K b", "e2d1Q+ e2d1R+ e2d1B e2d1N e2e1Q+ e2e1R+ e2e1B e2e1N"},
    };
    for (const Case& c : cases) {
        setup(c.fen);
        EXPECT_EQ(texts(promotions_of(generated(generate_moves))), c.promotions) << c.fen;
        EXPECT_EQ(texts(promotions_of(generated(generate_legal_moves))), c.promotions) << c.fen;
    }
    setup("8/4P3/4k3/8/8/8/8/K7 w");
    clear_attack_bytes();
    EXPECT_EQ(texts(generated(generate_captures)), kRelease043 ? "e7e8Q+" : "e7e8Q");
}

TEST(MoveGeneration, PawnPushesNeedEmptySquares) {
    setup("4k3/8/8/8/3n4/2n5/2PP4/4K3 w");
    std::vector<Move> pawn_moves;
    for (const Move& m : generated(generate_moves))
        if (kind_of(m.piece) == PAWN) pawn_moves.push_back(m);
    EXPECT_EQ(texts(pawn_moves), "d2c3 d2d3");  // c2 is blocked, d2 has no double push onto d4
}

TEST(MoveGeneration, CaptureFilterReadsTheExchangeTable) {
    // A pawn no one defends is lost to an attacking rook; with no attack
    // bytes the table counts nothing lost.
    ASSERT_EQ(exchange_table[BLACK_PAWN][0][0], 0);
    ASSERT_NE(exchange_table[BLACK_PAWN][1 | ATTACK_ROOK][0], 0);
    setup("4k3/8/8/p7/8/8/8/R3K3 w");
    clear_attack_bytes();
    EXPECT_EQ(texts(generated(generate_captures)), "");
    white_attacks[sq("a5")] = 1 | ATTACK_ROOK;
    EXPECT_EQ(texts(generated(generate_captures)), "a1a5");
    // A pawn's capture and a bishop's capture of a knight are always kept.
    setup("4k3/8/8/8/8/4n3/3P4/4K3 w");
    clear_attack_bytes();
    EXPECT_EQ(texts(generated(generate_captures)), "d2e3");
    setup("4k3/8/8/8/8/8/4n3/5BK1 w");
    clear_attack_bytes();
    EXPECT_EQ(texts(generated(generate_captures)), "f1e2");
}

TEST(MoveGeneration, CheckingCapturesOfRelease043) {
    // Release 0.4.3 keeps a capture of a lesser man that gives check.
    setup("4k3/8/8/4p3/8/8/7Q/4K3 w");
    clear_attack_bytes();
    EXPECT_EQ(texts(generated(generate_captures)), kRelease043 ? "h2e5+" : "");
}

TEST(MoveGeneration, ChecksOfADiscoveringKnight) {
    setup("4k3/8/8/8/4N3/8/8/4R1K1 w");
    EXPECT_EQ(texts(generated(generate_checks)), "e4c5+ e4g3+ e4g5+ e4c3+ e4d6+ e4f2+ e4f6+ e4d2+");
}

TEST(MoveGeneration, ChecksIncludeABlackDoublePush) {
    setup("8/3p4/8/8/4K3/8/8/k7 b");
    EXPECT_EQ(texts(generated(generate_checks)), "d7d5+");
}

TEST(MoveGeneration, EvasionsAgainstAKnightAndARook) {
    setup("4k3/8/8/8/8/3n4/8/R3KB1N w");  // the knight on d3 checks
    EXPECT_EQ(texts(generated(generate_evasions)), "e1d1 e1e2 e1d2 f1d3");
    setup("4r1k1/8/8/8/8/8/3N4/RB2K3 w");  // the rook on e8 checks along the file
    EXPECT_EQ(texts(generated(generate_evasions)), "e1f1 e1d1 e1f2 b1e4 d2e4");
}

// Checks that the last move does not name, and a check set up by a FEN
// (no move below the record): the replies are exactly the legal moves.
TEST(MoveGeneration, EvasionsCoverEveryCheck) {
    struct Case {
        const char* fen;
        std::vector<const char*> moves;
        const char* evasions;
    } const cases[] = {
        // After O-O the castling rook checks along the f-file.
        {"8/5k2/8/8/8/8/r7/4K2R w K", {"e1g1"}, "f7g7 f7e7 f7e8 f7g6 f7g8 f7e6 a2f2"},
        // Taking en passant opens the diagonal through the taken pawn's square.
        {"k7/1b6/8/8/3p4/8/4P3/4N2K w", {"e2e4", "d4e3"}, "h1g1 h1h2 e1g2 e1f3"},
        {"4k3/8/8/8/8/1N6/8/r3K3 w", {}, "e1e2 e1d2 e1f2 b3c1 b3a1"},
    };
    for (const Case& c : cases) {
        setup(c.fen);
        play(c.moves);
        const std::vector<Move> evasions = generated(generate_evasions);
        EXPECT_EQ(texts(evasions), c.evasions) << c.fen;
        EXPECT_EQ(texts(generated(generate_legal_moves)), c.evasions) << c.fen;
    }
}

}  // namespace
