/*
 * Prints a board as text, rank index 7 first and file a leftmost, between separator rows. An empty
 * square shows a dot when its file plus rank is even, as for a1.
 */
#include <cstdio>

#include "board/board.h"

namespace {

constexpr const char* kSeparator = "+---+---+---+---+---+---+---+---+";

// Each cell is four characters wide, matching one "+---" of the separator.
constexpr const char* kManCells[13] = {
    "",     "| P ", "| N ", "| B ", "| R ", "| Q ", "| K ",
    "|=P=", "|=N=", "|=B=", "|=R=", "|=Q=", "|=K=",
};

}  // namespace

void print_board() { print_board_of(board); }

void print_board_of(const uint8_t* squares) {
    for (int32_t rank = 7; rank >= 0; --rank) {
        std::printf("%s\n", kSeparator);
        for (int32_t file = 0; file < 8; ++file) {
            const int32_t code = squares[square_of(file, rank)];
            if (is_man(code))
                std::fputs(kManCells[code], stdout);
            else
                std::fputs((file + rank) % 2 == 0 ? "| . " : "|   ", stdout);
        }
        std::printf("|\n");
    }
    std::printf("%s\n", kSeparator);
}
