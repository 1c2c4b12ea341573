// Nodes per second of the search: a fixed set of positions, each searched by
// the iterative deepening to a fixed depth from a cleared state (empty
// transposition table, pawn hash, history and killers). The node count
// depends on nothing but the positions and the depth, so the same count in
// every run shows that the search is deterministic.
//
//   search_bench [plies]               (default 9) move, score, nodes and time
//                                      of each position, and the total
//   search_bench --signature [plies]   the same without the times, so that
//                                      two builds' outputs can be compared
//                                      line by line
//
// Both end with a signature line: the total node count and a digest of every
// position's move, score and node count.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "board/keys.h"
#include "board/move_text.h"
#include "eval/pawn_hash.h"
#include "frontend/game_setup.h"
#include "frontend/init.h"
#include "search/control.h"
#include "search/order.h"
#include "search/search.h"
#include "search/think.h"
#include "search/tt.h"

namespace {

// Openings, middlegames with tactics, and endings from the well-known
// test positions.
const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1b2rk1/pp1nqppp/2p1p3/3pP3/3P1P2/2NB4/PPPQ2PP/2KR3R w - - 1 12",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 1",
    "r2q1rk1/ppp2ppp/2n1bn2/2b1p3/3pP3/3P1NPP/PPP1NPB1/R1BQ1RK1 b - - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "r1b1kb1r/3q1ppp/pBp1pn2/8/Np3P2/5B2/PPP3PP/R2Q1RK1 w kq - 0 1",
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1",
    "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1",
    "3r2k1/pp3ppp/2p5/4P3/2P5/1P3P2/P5PP/3R2K1 b - - 0 1",
    "4r1k1/5ppp/8/8/8/8/q4PPP/1Q2R1K1 w - - 0 1",
    "8/5pk1/6p1/1R6/p7/r5P1/5PK1/8 b - - 0 1",
    "8/3k4/2p1bp2/1pP1p3/1P2P3/3BKP2/8/8 w - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "1K1k4/1P6/8/8/8/8/r7/2R5 w - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "8/8/4kpp1/3p1b2/p6P/2B5/6P1/6K1 b - - 0 1",
    "8/8/2k5/8/8/2r5/8/3QK3 w - - 0 1",
    "8/8/8/4k3/8/8/8/4K2Q w - - 0 1",
    "8/8/8/3k4/8/8/8/R3K3 w - - 0 1",
    "8/8/8/8/4k3/8/4P3/4K3 w - - 0 1",
    "8/6pp/8/8/8/8/PP6/k6K w - - 0 1",
};

void search_to_depth(int32_t plies) {
    tt_clear();
    std::memset(pawn_hash, 0, sizeof pawn_hash);
    std::memset(killer, 0, sizeof killer);
    std::memset(mate_killer, 0, sizeof mate_killer);
    PositionRecord& r = current_record();
    r.clock[side_to_move] = TimeControl{TC_FIXED_DEPTH, 0, 0, plies, 0};
    // The thinking lines would bury the figures; they go nowhere.
    std::fflush(stdout);
    const int saved_stdout = dup(STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    think();
    std::fflush(stdout);
    dup2(saved_stdout, STDOUT_FILENO);
    close(nowhere);
    close(saved_stdout);
}

// FNV-1a: the digest of the signature line.
uint32_t digest_text(uint32_t digest, const char* text) {
    for (; *text != '\0'; ++text) digest = (digest ^ static_cast<uint8_t>(*text)) * 16777619u;
    return digest;
}

}  // namespace

int main(int argc, char** argv) {
    const bool signature_only = argc > 1 && std::strcmp(argv[1], "--signature") == 0;
    const int first_number = signature_only ? 2 : 1;
    const int32_t plies = argc > first_number ? std::atoi(argv[first_number]) : 9;
    // The search polls its input; an open pipe that never speaks stands for
    // a quiet terminal, where the end of input would mean "quit".
    int quiet_input[2];
    if (pipe(quiet_input) != 0 || dup2(quiet_input[0], STDIN_FILENO) < 0) return 1;
    init_zobrist();
    init_engine();
    post_mode = 0;
    use_own_book = 0;
    uint64_t total_nodes = 0;
    double total_seconds = 0;
    uint32_t digest = 2166136261u;
    for (const char* fen : kPositions) {
        if (set_up_game(fen) != 0) return 1;
        const auto start = std::chrono::steady_clock::now();
        search_to_depth(plies);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char move[MOVE_TEXT_SIZE];
        char result[96];
        std::snprintf(result, sizeof result, "%-6s score %6d nodes %10llu",
                      pv_length > 0 ? move_to_string(pv[0], move) : "-", root_score,
                      static_cast<unsigned long long>(nodes));
        digest = digest_text(digest, result);
        if (signature_only)
            std::printf("%-70s %s\n", fen, result);
        else
            std::printf("%-70s %s %8.3f s\n", fen, result, seconds);
        total_nodes += nodes;
        total_seconds += seconds;
    }
    if (!signature_only)
        std::printf("total: %llu nodes in %.3f s, %.0f nodes/s at %d plies\n",
                    static_cast<unsigned long long>(total_nodes), total_seconds, total_nodes / total_seconds, plies);
    std::printf("signature: %llu nodes, digest %08x at %d plies\n", static_cast<unsigned long long>(total_nodes),
                digest, plies);
    return 0;
}
