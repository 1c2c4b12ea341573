#include "board/board.h"

void read_castling_field(const char* text) { read_castling_letters(text); }
