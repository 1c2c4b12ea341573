#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/attack.h"
#include "board/board.h"
#include "board/castling.h"
#include "board/consistency.h"
#include "board/keys.h"
#include "board/make.h"
#include "board/movegen.h"
#include "board/status.h"
#include "search/tt.h"
#include "support/position_snapshot.h"
#include "support/positions.h"
#include "tests/chess960/castling_support.h"

namespace {

struct Expected {
    int32_t kind;
    int32_t from;
    int32_t to;
};

struct GenerationCase {
    const char* name;
    const char* fen;
    std::vector<Expected> castlings;  // in list order
};

std::string describe(const std::vector<Move>& moves) {
    std::string text;
    for (const Move& m : moves)
        text += std::to_string(m.kind) + ":" + std::to_string(m.from) + "-" + std::to_string(m.to) + " ";
    return text;
}

const GenerationCase kGenerationCases[] = {
    {"standard squares, short first", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq",
     {{KIND_WHITE_OO, E1, G1}, {KIND_WHITE_OOO, E1, C1}}},
    {"king beside its short rook", "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w KQkq",
     {{KIND_WHITE_OO, F1, G1}, {KIND_WHITE_OOO, F1, C1}}},
    {"king already on g1", "r5kr/pppppppp/8/8/8/8/PPPPPPPP/R5KR w KQkq", {{KIND_WHITE_OO, G1, G1}, {KIND_WHITE_OOO, G1, C1}}},
    {"king lands on its long rook", "2rk3r/pppppppp/8/8/8/8/PPPPPPPP/2RK3R w KQkq",
     {{KIND_WHITE_OO, D1, G1}, {KIND_WHITE_OOO, D1, C1}}},
    {"king already on c1", "1rk4r/pppppppp/8/8/8/8/PPPPPPPP/1RK4R w KQkq", {{KIND_WHITE_OO, C1, G1}, {KIND_WHITE_OOO, C1, C1}}},
    {"king on b1", "rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w KQkq", {{KIND_WHITE_OO, B1, G1}, {KIND_WHITE_OOO, B1, C1}}},
    {"long rook already on d1", "3rk2r/pppppppp/8/8/8/8/PPPPPPPP/3RK2R w KQkq",
     {{KIND_WHITE_OO, E1, G1}, {KIND_WHITE_OOO, E1, C1}}},
    {"short rook already on f1", "4kr2/pppppppp/8/8/8/8/PPPPPPPP/4KR2 w KQkq", {{KIND_WHITE_OO, E1, G1}}},
    {"black", "2rk3r/pppppppp/8/8/8/8/PPPPPPPP/2RK3R b KQkq", {{KIND_BLACK_OO, D8, G8}, {KIND_BLACK_OOO, D8, C8}}},
    {"black king on g8", "r5kr/pppppppp/8/8/8/8/PPPPPPPP/R5KR b KQkq", {{KIND_BLACK_OO, G8, G8}, {KIND_BLACK_OOO, G8, C8}}},
    {"only the granted right", "r5kr/pppppppp/8/8/8/8/PPPPPPPP/R5KR w Qk", {{KIND_WHITE_OOO, G1, C1}}},
    // A man on the rook's path blocks, though the king never crosses it.
    {"rook path blocked", "4k3/8/8/8/8/8/8/RN2K3 w Q", {}},
    {"king path blocked", "4k3/pppppppp/8/8/8/8/8/2N1R1K1 w Q", {}},
    {"king in check", "4k3/8/8/8/8/8/4r3/R3K2R w KQ", {}},
    {"king crosses an attacked square", "4k3/8/8/8/8/8/5r2/4K2R w K", {}},
    {"king lands on an attacked square", "4k3/8/8/8/8/8/6r1/4K2R w K", {}},
    {"only the long king path attacked", "4k3/8/8/8/8/8/3r4/R5KR w KQ", {{KIND_WHITE_OO, G1, G1}}},
    // Squares that only the rook crosses may be attacked.
    {"rook's origin attacked", "4k3/8/8/8/3b4/8/8/RK6 w Q", {{KIND_WHITE_OOO, B1, C1}}},
    {"rook crosses an attacked square", "4k3/8/8/8/8/8/1r6/R3K3 w Q", {{KIND_WHITE_OOO, E1, C1}}},
    // The rook on b1 hides c1 from the rook on a1 only until it has moved.
    {"castling rook shields the destination", "4k3/8/8/8/8/8/8/rR2K3 w Q", {}},
    {"castling queen shields the destination", "4k3/8/8/8/8/8/8/qR2K3 w Q", {}},
};

TEST(Chess960Castling, GeneratedByBothGeneratorsAfterTheMenShortFirst) {
    for (const GenerationCase& c : kGenerationCases) {
        setup(c.fen);
        for (auto generator : {generate_moves, generate_legal_moves}) {
            const std::vector<Move> moves = generated(generator);
            const std::vector<Move> castlings = castlings_in(moves);
            ASSERT_EQ(castlings.size(), c.castlings.size()) << c.name << ": " << describe(castlings);
            for (size_t i = 0; i < castlings.size(); ++i) {
                const Move& m = castlings[i];
                EXPECT_EQ(m.kind, c.castlings[i].kind) << c.name;
                EXPECT_EQ(m.from, c.castlings[i].from) << c.name;
                EXPECT_EQ(m.to, c.castlings[i].to) << c.name;
                EXPECT_EQ(m.piece, side_to_move == WHITE ? WHITE_KING : BLACK_KING) << c.name;
                EXPECT_EQ(m.captured, EMPTY) << c.name;
                EXPECT_EQ(m.promotion, EMPTY) << c.name;
            }
            // Castling follows every move of the men; only en passant may come after it.
            if (!castlings.empty()) {
                size_t first = 0;
                while (!is_castling(moves[first])) ++first;
                for (size_t i = first; i < moves.size(); ++i)
                    EXPECT_TRUE(is_castling(moves[i]) || moves[i].kind == KIND_EN_PASSANT) << c.name;
            }
        }
    }
}

// Every generated castling is legal, and its flag tells whether it checks.
TEST(Chess960Castling, LegalAndFlaggedByItsRealEffect) {
    for (const GenerationCase& c : kGenerationCases) {
        setup(c.fen);
        for (const Move& m : castlings_in(generated(generate_moves))) {
            make_move(m);
            EXPECT_EQ(in_check(1 - side_to_move), 0) << c.name;
            EXPECT_EQ(m.gives_check != 0, in_check(side_to_move) != 0) << c.name;
            unmake_move(m);
        }
    }
    setup("3k4/8/8/8/8/8/8/1R3K2 w Q");  // the rook reaches d1, on the king's file
    EXPECT_EQ(legal_castling(KIND_WHITE_OOO).gives_check, 1);
    setup("5k2/8/8/8/8/8/8/5KR1 w K");  // king and rook swap: the rook on f1 checks
    EXPECT_EQ(legal_castling(KIND_WHITE_OO).gives_check, 1);
}

struct MakeCase {
    const char* fen;
    int32_t kind;
    int32_t king_to;
    int32_t rook_to;
};

const MakeCase kMakeCases[] = {
    {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq", KIND_WHITE_OO, G1, F1},
    {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq", KIND_WHITE_OOO, C1, D1},
    {"1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w KQkq", KIND_WHITE_OO, G1, F1},
    {"1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 b KQkq", KIND_BLACK_OOO, C8, D8},
    {"r5kr/pppppppp/8/8/8/8/PPPPPPPP/R5KR w KQkq", KIND_WHITE_OO, G1, F1},
    {"r5kr/pppppppp/8/8/8/8/PPPPPPPP/R5KR b KQkq", KIND_BLACK_OOO, C8, D8},
    {"2rk3r/pppppppp/8/8/8/8/PPPPPPPP/2RK3R w KQkq", KIND_WHITE_OOO, C1, D1},
    {"2rk3r/pppppppp/8/8/8/8/PPPPPPPP/2RK3R b KQkq", KIND_BLACK_OO, G8, F8},
    {"1rk4r/pppppppp/8/8/8/8/PPPPPPPP/1RK4R w KQkq", KIND_WHITE_OOO, C1, D1},
    {"rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R b KQkq", KIND_BLACK_OOO, C8, D8},
    {"3rk2r/pppppppp/8/8/8/8/PPPPPPPP/3RK2R w KQkq", KIND_WHITE_OOO, C1, D1},
    {"4kr2/pppppppp/8/8/8/8/PPPPPPPP/4KR2 b KQkq", KIND_BLACK_OO, G8, F8},
};

// Making a castling puts king and rook on their squares, drops both rights of
// the side and keeps every incremental field equal to a fresh computation,
// the key through the packed form too; taking it back restores everything,
// the order of the piece lists included.
TEST(Chess960Castling, MakeAndUnmake) {
    for (const MakeCase& c : kMakeCases) {
        setup(c.fen);
        const Move m = legal_castling(c.kind);
        ASSERT_EQ(m.kind, c.kind) << c.fen;
        const Castling& o = castling_of(c.kind);
        const int32_t mover = side_to_move;
        const PositionSnapshot before = PositionSnapshot::take();
        const uint64_t packed_key = update_key_for_packed_move(current_record().hash_key, pack_move(&m));

        make_move(m);
        EXPECT_EQ(board[c.king_to], mover == WHITE ? WHITE_KING : BLACK_KING) << c.fen;
        EXPECT_EQ(board[c.rook_to], mover == WHITE ? WHITE_ROOK : BLACK_ROOK) << c.fen;
        for (int32_t origin : {o.king_from, o.rook_from}) {
            if (origin != c.king_to && origin != c.rook_to) {
                EXPECT_EQ(board[origin], EMPTY) << c.fen;
            }
        }
        const uint8_t side_rights = mover == WHITE ? LOST_WHITE_OO | LOST_WHITE_OOO : LOST_BLACK_OO | LOST_BLACK_OOO;
        EXPECT_EQ(current_record().castling_lost, before.records.back().castling_lost | side_rights) << c.fen;
        EXPECT_EQ(current_record().fifty_counter, before.records.back().fifty_counter + 1) << c.fen;
        EXPECT_EQ(current_record().ep_square, 0) << c.fen;
        EXPECT_EQ(current_record().pawn_key, before.records.back().pawn_key) << c.fen;
        EXPECT_EQ(position_mismatch(), "") << c.fen;
        EXPECT_EQ(packed_key, current_record().hash_key) << c.fen;

        unmake_move(m);
        EXPECT_TRUE(PositionSnapshot::take() == before) << c.fen;
        EXPECT_EQ(current_record().move_played.kind, c.kind) << c.fen;
    }
}

TEST(Chess960Castling, RightsLostByKingAndRookMoves) {
    const char* fen = "1r3kr1/pppppppp/8/8/8/8/1PPPPPP1/1R3KR1 w KQkq";
    setup(fen);
    play("f1e1");
    EXPECT_EQ(current_record().castling_lost, LOST_WHITE_OO | LOST_WHITE_OOO);
    setup(fen);
    play("g1h1");
    EXPECT_EQ(current_record().castling_lost, LOST_WHITE_OO);
    play("f8e8");
    EXPECT_EQ(current_record().castling_lost, LOST_WHITE_OO | LOST_BLACK_OO | LOST_BLACK_OOO);
    setup(fen);
    play("b1a1");
    EXPECT_EQ(current_record().castling_lost, LOST_WHITE_OOO);
    EXPECT_EQ(castlings_in(generated(generate_legal_moves)).size(), 2u);  // black's
    play("g8h8");
    EXPECT_EQ(current_record().castling_lost, LOST_WHITE_OOO | LOST_BLACK_OO);
    // Back on its origin the rook may not castle: the right is gone.
    play("a1b1");
    play("h8g8");
    const std::vector<Move> white = castlings_in(generated(generate_legal_moves));
    ASSERT_EQ(white.size(), 1u);
    EXPECT_EQ(white[0].kind, KIND_WHITE_OO);
}

// The bishop takes the rook on its origin; when the other rook later stands
// there, it may not castle in the taken rook's place.
TEST(Chess960Castling, RookTakenOnItsOriginTakesTheRight) {
    setup("1k6/8/2b5/8/8/R7/8/1K5R b K");
    play("c6h1");
    EXPECT_EQ(current_record().castling_lost, LOST_ALL);
    play("a3h3");
    play("h1d5");
    play("h3h1");
    play("d5e6");
    EXPECT_EQ(board[B1], WHITE_KING);
    EXPECT_EQ(board[H1], WHITE_ROOK);
    EXPECT_TRUE(castlings_in(generated(generate_legal_moves)).empty());
}

TEST(Chess960Castling, RepetitionTellsUnusableRightsByTheOrigins) {
    // The king steps off and back: the start, with both rights usable from
    // the origins, differs from its repetitions, where they are lost.
    setup("1r3kr1/8/8/8/8/8/8/1R3KR1 w KQ");
    for (int32_t i = 0; i < 2; ++i) {
        play("f1e1");
        play("f8e8");
        play("e1f1");
        play("e8f8");
    }
    EXPECT_EQ(is_threefold_repetition(), 0);
    play("f1e1");
    play("f8e8");
    play("e1f1");
    play("e8f8");
    EXPECT_EQ(is_threefold_repetition(), 1);
}

}  // namespace
