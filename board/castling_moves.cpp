#include <algorithm>

#include "board/attack.h"
#include "board/board.h"
#include "board/chess960.h"
#include "board/generation.h"
#include "board/movegen.h"

namespace {

using generation::make_for_flag;
using generation::make_record;

struct Castling {
    int32_t kind;
    int32_t king;
    int32_t king_from;
    int32_t king_to;
    int32_t rook;
    int32_t rook_from;
    int32_t rook_to;
    int32_t empty[3];  // squares between king and rook; 0 ends the list
    int32_t crossed[2];  // squares the king crosses and reaches
};

// Queen side before king side, for each colour.
constexpr Castling castlings[2][2] = {
    {{KIND_WHITE_OOO, WHITE_KING, E1, C1, WHITE_ROOK, A1, D1, {B1, C1, D1}, {C1, D1}},
     {KIND_WHITE_OO, WHITE_KING, E1, G1, WHITE_ROOK, H1, F1, {G1, F1, 0}, {G1, F1}}},
    {{KIND_BLACK_OOO, BLACK_KING, E8, C8, BLACK_ROOK, A8, D8, {B8, C8, D8}, {C8, D8}},
     {KIND_BLACK_OO, BLACK_KING, E8, G8, BLACK_ROOK, H8, F8, {G8, F8, 0}, {G8, F8}}},
};

bool path_is_open(const Castling& c, int32_t lost) {
    if ((lost & c.kind) != 0 || board[c.rook_from] != c.rook) return false;
    for (int32_t s : c.empty)
        if (s != 0 && board[s] != EMPTY) return false;
    return true;
}

// The king never gives check, and no line runs on beyond the king's square
// or the corner that an own slider could check along (the castling men
// themselves stand on the one such line, the first rank): a castling checks
// exactly when its rook does from its new square, on the board after the move.
bool rook_checks_after(const Castling& c) {
    const int32_t enemy_king = king_square(side_to_move ^ 1);
    const int32_t step = rook_step[enemy_king - c.rook_to];
    if (step == 0) return false;
    for (int32_t s = c.rook_to + step; s != enemy_king; s += step)
        if (s == c.king_to || (board[s] != EMPTY && s != c.king_from && s != c.rook_from)) return false;
    return true;
}

// The king may not castle out of, through or into check; the king's own
// square is asked about once for both castlings, and not at all when the
// caller already knows it is not in check.
Move* standard_castling_moves(Move* out, bool known_not_in_check, generation::AttackMemo& memo) {
    const Castling(&side_castlings)[2] = castlings[side_to_move];
    if (board[side_castlings[0].king_from] != side_castlings[0].king) return out;
    const int32_t lost = current_record().castling_lost;
    int32_t king_attacked = known_not_in_check ? 0 : -1;
    for (const Castling& c : side_castlings) {
        if (!path_is_open(c, lost)) continue;
        if (memo.attacked(c.crossed[0]) || memo.attacked(c.crossed[1])) continue;
        if (king_attacked < 0) king_attacked = memo.attacked(c.king_from) ? 1 : 0;
        if (king_attacked != 0) continue;
        *out++ = make_record(c.king_from, c.king_to, c.king, EMPTY, EMPTY, c.kind, rook_checks_after(c));
    }
    return out;
}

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

// Short castling before long, each from the origins of the last set-up. The
// king path test covers the king's own square with the rook lifted, so it is
// made whatever the caller knows about checks.
[[maybe_unused]] Move* chess960_castling_moves(Move* out) {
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

}  // namespace

Move* generate_castling_moves(Move* out, bool known_not_in_check, generation::AttackMemo& memo) {
    if constexpr (kChess960) return chess960_castling_moves(out);
    return standard_castling_moves(out, known_not_in_check, memo);
}
