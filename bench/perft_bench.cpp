// Perft speed of the legal move generator.
//
//   perft_bench                         the start position to depth 6 and
//                                       Kiwipete to depth 5
//   perft_bench DEPTH FEN...            one position
//   perft_bench made|bulk DEPTH FEN...  one position, one way of counting
//   perft_bench divide DEPTH FEN...     leaves below each legal move
//
// Each position is counted twice: making every leaf, and counting the legal
// list of the last ply without making its moves (bulk counting). Lines that
// start with "nps" are for scripts: name, mode, nodes, seconds, nodes/s.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/board.h"
#include "board/keys.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/perft.h"
#include "frontend/game_setup.h"
#include "frontend/init.h"

namespace {

bool set_up(const char* fen) {
    if (set_up_game(fen) != 0) {
        std::fprintf(stderr, "cannot set up %s\n", fen);
        return false;
    }
    return true;
}

struct Mode {
    const char* label;
    uint64_t (*count)(int32_t);
};
constexpr Mode kModes[] = {{"made", perft_made}, {"bulk", perft_bulk}};

void measure(const char* name, const char* fen, int32_t depth, const char* only = nullptr) {
    if (!set_up(fen)) std::exit(1);
    for (const Mode& mode : kModes) {
        if (only != nullptr && std::strcmp(only, mode.label) != 0) continue;
        const auto start = std::chrono::steady_clock::now();
        const uint64_t nodes = mode.count(depth);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double nps = seconds > 0 ? static_cast<double>(nodes) / seconds : 0;
        std::printf("%-8s %s depth %d: %llu nodes in %.3f s, %.1f million nodes/s\n", name, mode.label, depth,
                    static_cast<unsigned long long>(nodes), seconds, nps / 1e6);
        std::printf("nps %s %s %llu %.6f %.0f\n", name, mode.label, static_cast<unsigned long long>(nodes), seconds,
                    nps);
    }
}

void divide(const char* fen, int32_t depth) {
    if (!set_up(fen)) std::exit(1);
    generate_legal_moves();
    const Move* const begin = move_list_start[0];
    const Move* const end = move_list_start[1];
    uint64_t total = 0;
    for (const Move* m = begin; m != end; ++m) {
        char text[MOVE_TEXT_SIZE];
        make_move(*m);
        const uint64_t leaves = perft_bulk(depth - 1);
        unmake_move(*m);
        total += leaves;
        std::printf("%s: %llu\n", move_to_string(*m, text), static_cast<unsigned long long>(leaves));
    }
    std::printf("\nNodes searched: %llu\n", static_cast<unsigned long long>(total));
}

std::string joined(int argc, char** argv, int first) {
    std::string text;
    for (int i = first; i < argc; ++i) text += std::string(i > first ? " " : "") + argv[i];
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    init_zobrist();
    init_engine();
    if (argc >= 4 && std::strcmp(argv[1], "divide") == 0) {
        divide(joined(argc, argv, 3).c_str(), std::atoi(argv[2]));
        return 0;
    }
    if (argc >= 4 && (std::strcmp(argv[1], "made") == 0 || std::strcmp(argv[1], "bulk") == 0)) {
        measure("position", joined(argc, argv, 3).c_str(), std::atoi(argv[2]), argv[1]);
        return 0;
    }
    if (argc >= 3) {
        measure("position", joined(argc, argv, 2).c_str(), std::atoi(argv[1]));
        return 0;
    }
    measure("start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", 6);
    measure("kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq", 5);
    return 0;
}
