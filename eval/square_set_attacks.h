// What sliders and jumpers reach on square sets: the rays, knight and king
// targets, and the reach along ranks, files and diagonals up to the first
// blocker, with the tables they read built at compile time.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/attack.h"
#include "board/board.h"
#include "eval/square_sets.h"

// Direction indices are those of king_dirs: rooks 0-3, bishops 4-7.
constexpr int32_t index_step(int32_t dir) {
    const int32_t d = king_dirs[dir];
    const int32_t rank_step = d > 1 ? 1 : d < -1 ? -1 : 0;
    return 8 * (d - 16 * rank_step) + rank_step;
}
constexpr bool rising(int32_t dir) { return index_step(dir) > 0; }

// The squares from a square along a direction to the edge.
constexpr std::array<std::array<SquareSet, 64>, 8> rays = [] {
    std::array<std::array<SquareSet, 64>, 8> t{};
    for (int32_t dir = 0; dir < 8; ++dir)
        for (int32_t n = 0; n < 64; ++n)
            for (int32_t s = square_of_index(n) + king_dirs[dir]; is_playing_square(s); s += king_dirs[dir])
                t[dir][n] |= set_of(s);
    return t;
}();
// A ray without a man on it ends where ray_attacks puts its nearest man
// then, at h8 for the rising directions and a1 for the falling ones: no ray
// of those directions goes on from there.
constexpr bool rays_end_at_corners() {
    for (int32_t dir = 0; dir < 8; ++dir)
        if (rays[dir][rising(dir) ? 63 : 0] != 0) return false;
    return true;
}
static_assert(rays_end_at_corners());

constexpr std::array<SquareSet, 64> jump_targets(const int32_t (&dirs)[8]) {
    std::array<SquareSet, 64> t{};
    for (int32_t n = 0; n < 64; ++n)
        for (int32_t d : dirs)
            if (is_playing_square(square_of_index(n) + d)) t[n] |= set_of(square_of_index(n) + d);
    return t;
}
constexpr std::array<SquareSet, 64> knight_targets = jump_targets(knight_dirs);
constexpr std::array<SquareSet, 64> king_targets = jump_targets(king_dirs);

// The squares a slider reaches along a direction up to the first of blockers.
template <int32_t Dir>
constexpr SquareSet ray_attacks(int32_t n, SquareSet blockers) {
    const SquareSet ray = rays[Dir][n];
    const SquareSet met = ray & blockers;
    // The nearest man: the lowest bit on a rising ray, the highest on a
    // falling one (63 ^ leading zeros, which compiles to the bit scan alone).
    const int32_t first = rising(Dir) ? std::countr_zero(met | SquareSet{1} << 63) : 63 ^ std::countl_zero(met | 1);
    return ray ^ rays[Dir][first];
}

// The squares a slider reaches along a line of eight, by its place on the
// line and the blockers on it, a bit a place. Files and diagonals read it,
// each once its blockers are gathered into a byte.
constexpr std::array<std::array<uint8_t, 256>, 8> line_reach = [] {
    std::array<std::array<uint8_t, 256>, 8> t{};
    for (int32_t place = 0; place < 8; ++place)
        for (int32_t blockers = 0; blockers < 256; ++blockers) {
            int32_t reach = 0;
            for (int32_t p = place + 1; p < 8; ++p) {
                reach |= 1 << p;
                if ((blockers >> p) & 1) break;
            }
            for (int32_t p = place - 1; p >= 0; --p) {
                reach |= 1 << p;
                if ((blockers >> p) & 1) break;
            }
            t[place][blockers] = static_cast<uint8_t>(reach);
        }
    return t;
}();

// A file is a byte of a set, its place the rank.
constexpr SquareSet file_attacks(int32_t n, SquareSet blockers) {
    const int32_t file_shift = n & ~7;
    return SquareSet{line_reach[n & 7][(blockers >> file_shift) & 0xFF]} << file_shift;
}

// The two diagonals through each square: [0] the one rising to the right,
// [1] the one falling to the right.
constexpr std::array<std::array<SquareSet, 64>, 2> diagonals = [] {
    std::array<std::array<SquareSet, 64>, 2> t{};
    for (int32_t n = 0; n < 64; ++n) {
        t[0][n] = rays[6][n] | rays[7][n];
        t[1][n] = rays[4][n] | rays[5][n];
    }
    return t;
}();

// A diagonal holds a square of each of its files, each on a rank of its own,
// so that the sum of its bytes (one multiplication, without carries) is its
// blockers by rank, its place the rank; the reach by rank copied to every
// byte and cut to the diagonal is the reach along it.
template <int32_t Diagonal>
constexpr SquareSet diagonal_attacks(int32_t n, SquareSet blockers) {
    const SquareSet diagonal = diagonals[Diagonal][n];
    const auto by_rank = static_cast<uint8_t>(((blockers & diagonal) * RANK_1_SET) >> 56);
    return diagonal & SquareSet{line_reach[n & 7][by_rank]} * RANK_1_SET;
}

// The diagonals read from the table reach what their rays reach, over
// every square and a spread of blockers (few enough for the compilers'
// limits on compile-time work).
constexpr bool diagonals_match_rays() {
    uint64_t state = 0x9E3779B97F4A7C15;
    for (int32_t sample = 0; sample < 48; ++sample) {
        // Two xorshift draws, and-ed for sparse blockers, or-ed for dense ones.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const SquareSet first = state;
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const SquareSet blockers = sample % 2 == 0 ? first & state : first | state;
        for (int32_t n = 0; n < 64; ++n) {
            if (diagonal_attacks<0>(n, blockers) != (ray_attacks<6>(n, blockers) | ray_attacks<7>(n, blockers)))
                return false;
            if (diagonal_attacks<1>(n, blockers) != (ray_attacks<4>(n, blockers) | ray_attacks<5>(n, blockers)))
                return false;
        }
    }
    return true;
}
static_assert(diagonals_match_rays());

// A set moved one square along a direction; what leaves the board is lost.
template <int32_t Dir>
SquareSet step(SquareSet s) {
    constexpr int32_t shift = index_step(Dir);
    constexpr int32_t rank_step = king_dirs[Dir] > 1 ? 1 : king_dirs[Dir] < -1 ? -1 : 0;
    constexpr SquareSet kept = rank_step == 1 ? ~RANK_1_SET : rank_step == -1 ? ~RANK_8_SET : ~SquareSet{0};
    return (shift > 0 ? s << shift : s >> -shift) & kept;
}
