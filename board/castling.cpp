#include "board/castling.h"

#include "board/board.h"
#include "board/precondition.h"

// A right goes when its king or its rook leaves its origin, and when a man
// lands on its rook's origin: the rook standing there is then taken, and
// another rook that reached the square later may not castle in its place.
uint8_t chess960_rights_lost(Square from, Square to) {
    check_precondition(is_playing_square(from) && is_playing_square(to),
                       "chess960_rights_lost takes squares of the board");
    uint8_t lost = 0;
    for (const Castling& c : chess960_castlings)
        if (from == c.king_from || from == c.rook_from || to == c.rook_from) lost |= static_cast<uint8_t>(c.kind);
    return lost;
}
