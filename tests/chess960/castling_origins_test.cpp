#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/board.h"
#include "board/castling.h"
#include "board/fen.h"
#include "board/movegen.h"
#include "frontend/game_setup.h"
#include "support/positions.h"
#include "tests/chess960/castling_support.h"

namespace {

constexpr const char* kStandard = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

struct Origins {
    int32_t king_white, rook_white_short, rook_white_long;
    int32_t king_black, rook_black_short, rook_black_long;
    bool operator==(const Origins&) const = default;
};

// Both castlings of a side start from one king's square.
bool kings_agree() {
    return castling_of(KIND_WHITE_OO).king_from == castling_of(KIND_WHITE_OOO).king_from &&
           castling_of(KIND_BLACK_OO).king_from == castling_of(KIND_BLACK_OOO).king_from;
}

Origins origins_now() {
    return {castling_of(KIND_WHITE_OO).king_from, castling_of(KIND_WHITE_OO).rook_from,
            castling_of(KIND_WHITE_OOO).rook_from, castling_of(KIND_BLACK_OO).king_from,
            castling_of(KIND_BLACK_OO).rook_from, castling_of(KIND_BLACK_OOO).rook_from};
}

std::ostream& operator<<(std::ostream& out, const Origins& o) {
    return out << o.king_white << " " << o.rook_white_short << " " << o.rook_white_long << " / " << o.king_black
               << " " << o.rook_black_short << " " << o.rook_black_long;
}

constexpr Origins kStandardOrigins{E1, H1, A1, E8, H8, A8};
constexpr int32_t NONE = NO_ROOK_ORIGIN;

struct OriginCase {
    const char* fen;
    uint8_t castling_lost;
    Origins origins;  // read after a set-up of the standard start position
};

TEST(Chess960Origins, ReadFromTheCastlingLettersOfTheFen) {
    const OriginCase cases[] = {
        {kStandard, 0, kStandardOrigins},
        {"bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w KQkq", 0, {F1, G1, E1, F8, G8, E8}},
        // Rights not granted keep the origins of the set-up before.
        {"bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w Kq", LOST_WHITE_OOO | LOST_BLACK_OO, {F1, G1, A1, F8, H8, E8}},
        {"bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w -", LOST_ALL, kStandardOrigins},
        {"bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w", LOST_ALL, kStandardOrigins},
        // Shredder-FEN: a file letter names the rook on that file of the
        // king's rank, upper case White's, lower case Black's.
        {"bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w GEge", 0, {F1, G1, E1, F8, G8, E8}},
        {"qrkbnrbn/pppppppp/8/8/8/8/PPPPPPPP/QRKBNRBN w FBfb - 0 1", 0, {C1, F1, B1, C8, F8, B8}},
        {"qrkbnrbn/pppppppp/8/8/8/8/PPPPPPPP/QRKBNRBN b Ffb - 6 17", LOST_WHITE_OOO, {C1, F1, A1, C8, F8, B8}},
        {"bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w Gq", LOST_WHITE_OOO | LOST_BLACK_OO, {F1, G1, A1, F8, H8, E8}},
        // Of two rooks on one side K and Q name the outer one, as in X-FEN;
        // the inner one is named by its file.
        {"rr2k3/8/8/8/8/8/8/4KRR1 w Kq", LOST_WHITE_OOO | LOST_BLACK_OO, {E1, G1, A1, E8, H8, A8}},
        {"rr2k3/8/8/8/8/8/8/4KRR1 w Fb", LOST_WHITE_OOO | LOST_BLACK_OO, {E1, F1, A1, E8, H8, B8}},
        // A letter that names no rook of the king's colour on the king's
        // rank, or the king's own file, grants nothing.
        {"bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w HAfd", LOST_ALL,
         {F1, NONE, NONE, F8, H8, NONE}},
        {"k7/8/8/8/8/8/8/RK5R b KQ", LOST_BLACK_OO | LOST_BLACK_OOO, {B1, H1, A1, E8, H8, A8}},
        // A granted right without a rook on its side of the king's rank, or
        // with the king off its first rank, has no rook to castle with: it is
        // dropped.
        {"4k3/8/8/8/8/8/8/4K3 w KQkq", LOST_ALL, {E1, NONE, NONE, E8, NONE, NONE}},
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq", LOST_WHITE_OOO | LOST_BLACK_OO, {E1, H1, NONE, E8, NONE, A8}},
        {"4k3/8/8/8/8/8/R7/7K w KQ", LOST_ALL, {H1, NONE, NONE, E8, H8, A8}},
        {"8/8/8/8/r3K2R/8/7R/k7 w KQq", LOST_ALL, {E4, NONE, NONE, A1, H8, NONE}},
        {"8/8/8/8/4K3/8/8/k4r2 b k", LOST_ALL, {E1, H1, A1, A1, NONE, A8}},
    };
    for (const OriginCase& c : cases) {
        setup(kStandard);
        setup(c.fen);
        EXPECT_EQ(position_stack[0].castling_lost, c.castling_lost) << c.fen;
        EXPECT_EQ(origins_now(), c.origins) << c.fen;
        EXPECT_TRUE(kings_agree()) << c.fen;
    }
}

// Whatever the letters grant, no castling comes out where the king and a
// rook of its colour do not both stand on its first rank.
TEST(Chess960Origins, RightsWithoutARookGiveNoCastling) {
    for (const char* fen : {"4k3/8/8/8/8/8/8/4K3 w KQkq", "4k3/8/8/8/8/8/8/4K3 b KQkq", "4k3/8/8/8/8/8/R7/7K w KQ",
                            "8/8/8/8/r3K2R/8/7R/k7 w KQq", "8/8/8/8/4K3/8/8/k4r2 b k",
                            "4k3/8/8/8/8/8/8/4K2r w KQ", "7k/8/8/8/8/8/8/RK4r1 w K"}) {
        setup(fen);
        EXPECT_TRUE(castlings_in(generated(generate_moves)).empty()) << fen;
        EXPECT_TRUE(castlings_in(generated(generate_legal_moves)).empty()) << fen;
    }
}

// King and rooks stand where an earlier set-up put the origins, but the
// field grants nothing: no castling of that game comes back.
TEST(Chess960Origins, NoGrantedRightNoCastlingOfAnEarlierGame) {
    for (const char* field : {"-", "", "HAha", "Ff", "x"}) {
        setup("bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w KQkq");
        const std::string fen = std::string("4rkr1/8/8/8/8/8/8/4RKR1 w ") + field;
        setup(fen.c_str());
        EXPECT_EQ(position_stack[0].castling_lost, LOST_ALL) << fen;
        EXPECT_TRUE(castlings_in(generated(generate_moves)).empty()) << fen;
        EXPECT_TRUE(castlings_in(generated(generate_legal_moves)).empty()) << fen;
    }
}

TEST(Chess960Origins, RefusedTextKeepsTheOriginsOfThePreviousSetUp) {
    setup("bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w KQkq");
    const Origins before = origins_now();
    testing::internal::CaptureStdout();
    EXPECT_EQ(set_position_from_fen("rnbqkbnr/pppppppp/8/8 w KQkq"), 1);
    EXPECT_EQ(set_position_from_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq"), 1);
    std::fflush(stdout);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(origins_now(), before);
}

TEST(Chess960Origins, NewGameCastlesAsInStandardChess) {
    setup("bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w KQkq");
    new_game();
    EXPECT_EQ(origins_now(), kStandardOrigins);
}

}  // namespace
