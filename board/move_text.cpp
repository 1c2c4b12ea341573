/*
 * Spells squares and moves as text on standard output, and lists the legal moves when a move is
 * refused.
 */
#include <cinttypes>
#include <cstdio>

#include "board/board.h"
#include "board/move_text.h"
#include "board/status.h"

// The buffer needs three bytes: the file letter, the rank digit and the terminator.
char* square_name(int32_t square, char* buffer) {
    buffer[0] = static_cast<char>('a' + file_of(square));
    buffer[1] = static_cast<char>('1' + rank_of(square));
    buffer[2] = '\0';
    return buffer;
}

void print_move(Move move) {
    char text[MOVE_TEXT_SIZE];
    std::fputs(move_to_string(move, text), stdout);
}

void print_illegal_move_report() {
    std::printf("Legal moves:\n");
    char text[MOVE_TEXT_SIZE];
    // The list ends at the first entry whose origin square is 0.
    for (const Move* m = legal_move_list; m->from != 0; ++m) std::printf("%s\n", move_to_string(*m, text));
    if constexpr (kRelease043) return;
    print_board_of(legal_list_board);
    std::printf("Hashkey: %" PRIx64 "\n", legal_list_key);
}
