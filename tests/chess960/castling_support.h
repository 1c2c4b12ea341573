// What the castling tests share: the castlings in a generated list, a
// castling found by its kind.
#pragma once

#include <vector>

#include "board/board.h"
#include "board/movegen.h"
#include "support/positions.h"

inline std::vector<Move> castlings_in(const std::vector<Move>& moves) {
    std::vector<Move> castlings;
    for (const Move& m : moves)
        if (is_castling(m)) castlings.push_back(m);
    return castlings;
}

// The legal castling of that kind, or a move with from 0 when there is none.
inline Move legal_castling(int32_t kind) {
    for (const Move& m : generated(generate_legal_moves))
        if (m.kind == kind) return m;
    return Move{};
}
