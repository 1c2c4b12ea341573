#include <algorithm>

#include "board/board.h"
#include "board/generation.h"
#include "chess960/chess960.h"

namespace {

using generation::make_for_flag;
using generation::make_record;

// Every square from the king's origin to its destination holds nothing but
// the castling king and rook, and none is attacked. The rook is lifted off
// for the attack test: on b1 it would hide the king's destination c1 from a
// rook or queen on a1, and the king would castle into check.
bool king_path_free(int32_t king_from, int32_t king_to, int32_t rook_from, int32_t enemy) {
    const int32_t low = std::min(king_from, king_to);
    const int32_t high = std::max(king_from, king_to);
    for (int32_t s = low; s <= high; ++s)
        if (board[s] != EMPTY && s != king_from && s != rook_from) return false;
    const uint8_t rook = board[rook_from];
    board[rook_from] = EMPTY;
    bool attacked = false;
    for (int32_t s = low; s <= high && !attacked; ++s) attacked = square_attacked_by(s, enemy) != 0;
    board[rook_from] = rook;
    return !attacked;
}

// Every square from the rook's origin to its destination is empty or holds
// the castling king or rook.
bool rook_path_free(int32_t king_from, int32_t rook_from, int32_t rook_to) {
    const int32_t low = std::min(rook_from, rook_to);
    const int32_t high = std::max(rook_from, rook_to);
    for (int32_t s = low; s <= high; ++s)
        if (board[s] != EMPTY && s != king_from && s != rook_from) return false;
    return true;
}

}  // namespace

// Short castling before long, each from the origins of the last set-up. The
// king path test covers the king's own square with the rook lifted, so it is
// made whatever the caller knows about checks.
Move* generate_castling_moves(Move* out, bool /*known_not_in_check*/) {
    const int32_t side = side_to_move;
    const int32_t king = side == WHITE ? WHITE_KING : BLACK_KING;
    const int32_t rook = side == WHITE ? WHITE_ROOK : BLACK_ROOK;
    const int32_t king_from = side == WHITE ? king_origin_white : king_origin_black;
    if (board[king_from] != king) return out;
    const int32_t lost = current_record().castling_lost;
    const int32_t kinds[2] = {side == WHITE ? KIND_WHITE_OO : KIND_BLACK_OO,
                              side == WHITE ? KIND_WHITE_OOO : KIND_BLACK_OOO};
    for (int32_t kind : kinds) {
        const CastlingOrigins c = castling_origins(kind);
        if (board[c.rook_from] != rook || (lost & kind) != 0) continue;
        if (!king_path_free(c.king_from, c.king_to, c.rook_from, side ^ 1)) continue;
        if (!rook_path_free(c.king_from, c.rook_from, c.rook_to)) continue;
        Move m = make_record(c.king_from, c.king_to, king, EMPTY, EMPTY, kind, false);
        make_for_flag(m);
        *out++ = m;
    }
    return out;
}
