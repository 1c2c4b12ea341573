// The perft walk over the legal move tree, which the tests and the benchmark
// count with; the programs themselves never walk it.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/make.h"
#include "board/movegen.h"

// Leaves of the legal move tree at depth. MakeLeaves makes the moves of the
// last ply too; without it the length of that ply's legal list is counted
// (bulk counting), which measures the generator more than making moves.
template <bool MakeLeaves>
uint64_t perft_walk(int32_t depth) {
    if (depth == 0) return 1;
    generate_legal_moves();
    const Move* const begin = move_list_start[search_ply];
    const Move* const end = move_list_start[search_ply + 1];
    if (!MakeLeaves && depth == 1) return static_cast<uint64_t>(end - begin);
    uint64_t leaves = 0;
    for (const Move* m = begin; m != end; ++m) {
        make_move(*m);
        leaves += perft_walk<MakeLeaves>(depth - 1);
        unmake_move(*m);
    }
    return leaves;
}

inline uint64_t perft_bulk(int32_t depth) { return perft_walk<false>(depth); }
inline uint64_t perft_made(int32_t depth) { return perft_walk<true>(depth); }
