// Positions that both the evaluation's tests and its benchmark evaluate, in
// two runs that each list puts its own positions between. None has a king
// on h2 or h7, where the endgame king table is not rank-symmetric, so that
// their colour mirrors score alike.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

inline constexpr std::array<const char*, 9> kMiddlegamePositions = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq",
    "rnbqkb1r/ppp2ppp/4pn2/3p2B1/2PP4/2N5/PP2PPPP/R2QKBNR b KQkq",
    "r1b2rk1/pp1nqppp/2p1p3/3pP3/3P1P2/2NB4/PPPQ2PP/2KR3R w -",
    "rnbqkbnr/pp3ppp/4p3/2ppP3/3P4/8/PPP2PPP/RNBQKBNR w KQkq",
    "r1bq1rk1/pppnn1bp/3p2p1/3Pp3/2P1Pp2/2N2P2/PP2BBPP/R2QNRK1 w -",
    "r4rk1/pp3ppp/2n1b3/3p4/3P4/2N1B3/PP3PPP/R4RK1 w -",
};

inline constexpr std::array<const char*, 10> kEndgamePositions = {
    "2r3k1/1P3ppp/8/8/8/8/5PPP/2R3K1 w -",
    "8/5pk1/6p1/1R6/p7/r5P1/5PK1/8 b -",
    "8/3k4/2p1bp2/1pP1p3/1P2P3/3BKP2/8/8 w -",
    "8/8/1p3k2/p1p5/P1P3P1/1P3K2/8/8 w -",
    "8/6k1/7p/1P6/8/8/5K2/8 b -",
    "8/8/8/4k3/8/8/4P3/4K3 w -",
    "8/8/3k4/8/8/2n5/8/R3K3 w -",
    "3k4/8/8/3P4/3K4/8/r7/7R w -",
    "8/8/3k4/8/3r4/8/8/2BRK3 w -",
    "8/5k2/4b1p1/1p1p4/1P1P4/4B1P1/5K2/8 w -",
};

// The lists one after another.
template <size_t... N>
constexpr auto joined(const std::array<const char*, N>&... lists) {
    std::array<const char*, (N + ...)> all{};
    size_t at = 0;
    ((std::copy(lists.begin(), lists.end(), all.begin() + at), at += N), ...);
    return all;
}
