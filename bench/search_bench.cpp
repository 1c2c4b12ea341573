// Nodes per second of the zero-window search: a fixed set of positions, each
// searched to a fixed depth by MTD(f) over search() on an empty table, as the
// iterative deepening will run it (without its clock and output).
// Usage: search_bench [plies]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "frontend/frontend.h"
#include "search/search.h"

namespace {

const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq",
    "r1b2rk1/pp1nqppp/2p1p3/3pP3/3P1P2/2NB4/PPPQ2PP/2KR3R w -",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w -",
    "3r2k1/pp3ppp/2p5/4P3/2P5/1P3P2/P5PP/3R2K1 b -",
    "8/5pk1/6p1/1R6/p7/r5P1/5PK1/8 b -",
    "8/3k4/2p1bp2/1pP1p3/1P2P3/3BKP2/8/8 w -",
    "4r1k1/5ppp/8/8/8/8/q4PPP/1Q2R1K1 w -",
};

int32_t mtdf(int32_t guess, int32_t depth) {
    mtd_lower = -NO_SCORE;
    mtd_upper = NO_SCORE;
    int32_t beta = guess;
    while (mtd_lower < mtd_upper) {
        const int32_t v = search(beta, depth, 1);
        if (v >= beta)
            mtd_lower = v;
        else
            mtd_upper = v;
        beta = v == mtd_lower ? v + 1 : v;
    }
    return mtd_lower;
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t plies = argc > 1 ? std::atoi(argv[1]) : 7;
    // The search polls its input; an open pipe that never speaks stands for
    // a quiet terminal, where the end of input would mean "quit".
    int quiet_input[2];
    if (pipe(quiet_input) != 0 || dup2(quiet_input[0], STDIN_FILENO) < 0) return 1;
    init_zobrist();
    init_engine();
    uint64_t total_nodes = 0;
    double total_seconds = 0;
    for (const char* fen : kPositions) {
        if (set_position_from_fen(fen) != 0) return 1;
        tt_clear();
        reset_search();
        const auto start = std::chrono::steady_clock::now();
        int32_t score = 0;
        for (int32_t d = 1; d <= plies; ++d) {
            iteration_depth = d;
            score = mtdf(score, PLY_DEPTH * d);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-66s score %6d nodes %10llu  %7.3f s  %8.0f nodes/s\n", fen, score,
                    static_cast<unsigned long long>(nodes), seconds, nodes / seconds);
        total_nodes += nodes;
        total_seconds += seconds;
    }
    std::printf("total: %llu nodes in %.3f s, %.0f nodes/s at %d plies\n",
                static_cast<unsigned long long>(total_nodes), total_seconds, total_nodes / total_seconds, plies);
    return 0;
}
