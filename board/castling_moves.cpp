#include <algorithm>

#include "board/attack.h"
#include "board/board.h"
#include "board/castling.h"
#include "board/generation.h"
#include "board/movegen.h"

namespace {

using generation::make_for_flag;
using generation::make_record;

// The right is held, the rook stands on its origin and the squares between
// it and the king are empty.
bool path_is_open(const Castling& c, int32_t lost) {
    if ((lost & c.kind) != 0 || board[c.rook_from] != c.rook) return false;
    const int32_t high = std::max(c.king_from, c.rook_from);
    for (int32_t s = std::min(c.king_from, c.rook_from) + 1; s < high; ++s)
        if (board[s] != EMPTY) return false;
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

// Queen side before king side. The king may not castle out of, through or
// into check; the king's own square is asked about once for both castlings,
// and not at all when the caller already knows it is not in check.
Move* standard_castling_moves(Move* out, bool known_not_in_check, generation::AttackMemo& memo) {
    const Castling* const side_castlings[2] = {&castling_of(castling_kind(side_to_move, false)),
                                               &castling_of(castling_kind(side_to_move, true))};
    if (board[side_castlings[0]->king_from] != side_castlings[0]->king) return out;
    const int32_t lost = current_record().castling_lost;
    int32_t king_attacked = known_not_in_check ? 0 : -1;
    for (const Castling* castling : side_castlings) {
        const Castling& c = *castling;
        if (!path_is_open(c, lost)) continue;
        // The king's destination, then the square it crosses.
        const int32_t crossed = (c.king_from + c.king_to) / 2;
        if (memo.attacked(c.king_to) || memo.attacked(crossed)) continue;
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
bool king_path_free(const Castling& c, int32_t enemy) {
    const int32_t low = std::min(c.king_from, c.king_to);
    const int32_t high = std::max(c.king_from, c.king_to);
    for (int32_t s = low; s <= high; ++s)
        if (board[s] != EMPTY && s != c.king_from && s != c.rook_from) return false;
    const uint8_t rook = board[c.rook_from];
    board[c.rook_from] = EMPTY;
    bool attacked = false;
    for (int32_t s = low; s <= high && !attacked; ++s) attacked = square_attacked_by(s, enemy) != 0;
    board[c.rook_from] = rook;
    return !attacked;
}

// Every square from the rook's origin to its destination is empty or holds
// the castling king or rook.
bool rook_path_free(const Castling& c) {
    const int32_t low = std::min(c.rook_from, c.rook_to);
    const int32_t high = std::max(c.rook_from, c.rook_to);
    for (int32_t s = low; s <= high; ++s)
        if (board[s] != EMPTY && s != c.king_from && s != c.rook_from) return false;
    return true;
}

// Short castling before long, each from the origins of the last set-up. The
// king path test covers the king's own square with the rook lifted, so it is
// made whatever the caller knows about checks.
[[maybe_unused]] Move* chess960_castling_moves(Move* out) {
    const Colour side = side_to_move;
    const Castling* const side_castlings[2] = {&castling_of(castling_kind(side, true)),
                                               &castling_of(castling_kind(side, false))};
    if (board[side_castlings[0]->king_from] != side_castlings[0]->king) return out;
    const int32_t lost = current_record().castling_lost;
    for (const Castling* castling : side_castlings) {
        const Castling& c = *castling;
        if (board[c.rook_from] != c.rook || (lost & c.kind) != 0) continue;
        if (!king_path_free(c, side ^ 1) || !rook_path_free(c)) continue;
        Move m = make_record(c.king_from, c.king_to, c.king, EMPTY, EMPTY, c.kind, false);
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
