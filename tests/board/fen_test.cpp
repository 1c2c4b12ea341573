#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/board.h"
#include "board/consistency.h"
#include "board/fen.h"
#include "board/make.h"
#include "board/perft.h"
#include "support/positions.h"

namespace {

std::string printed_by(const char* fen, int32_t* result) {
    testing::internal::CaptureStdout();
    *result = set_position_from_fen(fen);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

struct CastlingCase {
    const char* fen;
    int32_t side;
    uint8_t castling_lost;
};

TEST(Fen, SideAndCastlingField) {
    const CastlingCase cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", WHITE, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w -", WHITE, 15},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", WHITE, 15},
        {"rnbqkbnr/pppppppp/////PPPPPPPP/RNBQKBNR/w", WHITE, 15},
        {"r3k2r/8/8/8/8/8/8/R3K2R b Kq", BLACK, 6},
        {"r3k2r/8/8/8/8/8/8/R3K2R W KQkq bm Qd1; id \"kq\";", WHITE, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R B - - bm Kd1; id \"KQkq\";", BLACK, 15},
    };
    for (const CastlingCase& c : cases) {
        setup(c.fen);
        EXPECT_EQ(side_to_move, c.side) << c.fen;
        EXPECT_EQ(position_stack[0].castling_lost, c.castling_lost) << c.fen;
    }
}

TEST(Fen, EmptyRanksAndSeparators) {
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    uint8_t standard[256];
    std::copy(std::begin(board), std::end(board), standard);
    for (const char* fen : {"rnbqkbnr/pppppppp/////PPPPPPPP/RNBQKBNR/w", "rnbqkbnr;pppppppp;44;11111111;8;;PPPPPPPP;RNBQKBNR w"}) {
        setup(fen);
        EXPECT_TRUE(std::equal(std::begin(board), std::end(board), standard)) << fen;
    }
}

struct TailCase {
    const char* fen;
    const char* ep;  // nullptr: no en-passant square
    int32_t fifty;
    uint64_t legal_moves;
};

// The fields after the castling rights: an en-passant square is taken only
// behind a pawn that can just have made its double step, and the half-move
// clock only when it is a number.
TEST(Fen, EnPassantSquareAndHalfMoveClock) {
    const TailCase cases[] = {
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", "f6", 0, 31},
        {"7k/8/8/8/6pP/8/6K1/8 b - h3 12 40", "h3", 12, 5},
        {"7k/8/8/8/6pP/8/6K1/8 b - h6 12 40", nullptr, 12, 4},    // wrong rank for Black to move
        {"7k/8/8/8/6p1/8/6K1/8 b - h3 7 40", nullptr, 7, 4},      // no pawn beside the square
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 300 3", "f6", 255, 31},
        {"4k3/8/8/8/8/8/8/4K3 w - - bm Kd1; id \"x\";", nullptr, 0, 5},
        {"4k3/8/8/8/8/8/8/4K3 w - - 99x 1", nullptr, 0, 5},
    };
    for (const TailCase& c : cases) {
        setup(c.fen);
        EXPECT_EQ(position_stack[0].ep_square, c.ep == nullptr ? 0 : sq(c.ep)) << c.fen;
        EXPECT_EQ(position_stack[0].fifty_counter, c.fifty) << c.fen;
        EXPECT_EQ(perft_bulk(1), c.legal_moves) << c.fen;
    }
}

struct LineEndCase {
    const char* fen;
    int32_t side;
    uint8_t castling_lost;
    const char* ep;  // nullptr: no en-passant square
    int32_t fifty;
};

// Whatever field ends the text, the line end after it (LF or CR-LF) is no
// part of it.
TEST(Fen, LastFieldWithoutItsLineEnd) {
    const LineEndCase cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w\r\n", WHITE, LOST_ALL, nullptr, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq\n", BLACK, 0, nullptr, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R b Kq\r\n", BLACK, LOST_WHITE_OOO | LOST_BLACK_OO, nullptr, 0},
        // File letters are Chess960 castling rights; elsewhere they grant none.
        {"r3k2r/8/8/8/8/8/8/R3K2R w HAha\r\n", WHITE, kChess960 ? 0 : LOST_ALL, nullptr, 0},
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3\n", BLACK, 0, "e3", 0},
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3\r\n", BLACK, 0, "e3", 0},
        {"7k/8/8/8/6pP/8/6K1/8 b - h3 12\r\n", BLACK, LOST_ALL, "h3", 12},
        {"7k/8/8/8/6pP/8/6K1/8 b - h3 12 40\r\n", BLACK, LOST_ALL, "h3", 12},
        {"7k/8/8/8/6pP/8/6K1/8 b - h3 bm gxh3; id \"ep\";\r\n", BLACK, LOST_ALL, "h3", 0},
    };
    for (const LineEndCase& c : cases) {
        setup(c.fen);
        EXPECT_EQ(side_to_move, c.side) << c.fen;
        EXPECT_EQ(position_stack[0].castling_lost, c.castling_lost) << c.fen;
        EXPECT_EQ(position_stack[0].ep_square, c.ep == nullptr ? 0 : sq(c.ep)) << c.fen;
        EXPECT_EQ(position_stack[0].fifty_counter, c.fifty) << c.fen;
    }
}

// A right whose king or rook is not on its square is dropped, in every
// build; letters grant rights, so a repeated letter does not take one back.
TEST(Fen, RightsNeedTheirMenInPlace) {
    const CastlingCase cases[] = {
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq", WHITE, LOST_WHITE_OOO | LOST_BLACK_OO},
        // A Chess960 king between its rooks castles from any file.
        {"r3k2r/8/8/8/8/8/8/R2K3R w KQkq", WHITE, kChess960 ? 0 : LOST_WHITE_OO | LOST_WHITE_OOO},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KKQQkq", WHITE, 0},
        {"4k3/8/8/8/8/8/8/4K3 w KQkq", WHITE, LOST_ALL},
    };
    for (const CastlingCase& c : cases) {
        setup(c.fen);
        EXPECT_EQ(position_stack[0].castling_lost, c.castling_lost) << c.fen;
    }
}

struct ErrorCase {
    const char* fen;
    FenResult result;
    const char* message;
};

// A refused text leaves the previous position intact. Text that cannot be
// read prints its message; a readable position that no game can reach is
// left to the front ends to report.
TEST(Fen, ErrorsLeaveThePreviousPosition) {
    const ErrorCase cases[] = {
        {"rnbqkbnr/pppppppp/8/8", FEN_UNREADABLE, "Error in EPD line1\n"},
        {"", FEN_UNREADABLE, "Error in EPD line1\n"},
        {"rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", FEN_UNREADABLE, "Error in EPD line2\n"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x", FEN_UNREADABLE, "Error in EPD line3\n"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/", FEN_UNREADABLE, "Error in EPD line3\n"},
        // No king, two kings, a pawn on its last rank, a king that could be
        // taken, kings side by side, too many men.
        {"8/8/8/8/8/8/8/4K3 w", FEN_IMPOSSIBLE, ""},
        {"4k3/8/8/8/8/8/8/3KK3 w", FEN_IMPOSSIBLE, ""},
        {"P3k3/8/8/8/8/8/8/4K3 w", FEN_IMPOSSIBLE, ""},
        {"4k3/8/8/8/8/8/8/4K2p b", FEN_IMPOSSIBLE, ""},
        {"4k3/8/8/8/8/8/8/4R1K1 w", FEN_IMPOSSIBLE, ""},
        {"4k3/8/8/8/8/8/4R3/4K3 w", FEN_IMPOSSIBLE, ""},
        {"8/8/8/8/8/8/3kK3/8 b", FEN_IMPOSSIBLE, ""},
        {"QQQQQQQQ/QQQQQQQQ/QQk5/8/8/8/8/4K3 b", FEN_IMPOSSIBLE, ""},
    };
    for (const ErrorCase& c : cases) {
        setup("r3k2r/8/8/8/8/8/8/R3K2R b Kq");
        make_move(move_from(A8, A7));
        const uint64_t key = current_record().hash_key;
        int32_t result = 0;
        EXPECT_EQ(printed_by(c.fen, &result), c.message) << c.fen;
        EXPECT_EQ(result, c.result) << c.fen;
        EXPECT_EQ(game_ply, 1) << c.fen;
        EXPECT_EQ(side_to_move, WHITE) << c.fen;
        EXPECT_EQ(current_record().hash_key, key) << c.fen;
        EXPECT_EQ(board[A7], BLACK_ROOK) << c.fen;
        EXPECT_EQ(position_mismatch(), "") << c.fen;
    }
}

// Text that runs past the h-file never writes outside the 8x8 area.
TEST(Fen, OverlongRanksStayOnTheBoard) {
    setup("rnbqkbnrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr99999999999/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRNNNN w");
    for (int32_t s = 0; s < 256; ++s) {
        if (!is_playing_square(s)) {
            EXPECT_EQ(board[s], OFF_BOARD) << s;
        }
    }
    EXPECT_EQ(board[H8], BLACK_ROOK);
    EXPECT_EQ(board[H1], WHITE_ROOK);
    EXPECT_EQ(position_mismatch(), "");
}

}  // namespace
