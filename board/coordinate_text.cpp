#include "board/board.h"

char* move_to_string(Move move, char* buffer) { return write_square_move(move, buffer); }

int32_t parse_move(const char* text) {
    if (const Move* m = find_square_move(text)) {
        user_move = *m;
        return 1;
    }
    print_illegal_move_report();
    return 0;
}
