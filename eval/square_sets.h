// Square sets: bit 8 * file + rank for each playing square, a file to a
// byte, so that the board's ranks fold into sets and sets unfold into a
// rank's bytes with shifts alone.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "board/board.h"

using SquareSet = uint64_t;

inline constexpr SquareSet RANK_1_SET = 0x0101010101010101;
inline constexpr SquareSet RANK_8_SET = RANK_1_SET << 7;
inline constexpr SquareSet LIGHT_SET = 0x55AA55AA55AA55AA;

constexpr int32_t set_index(int32_t square) { return 8 * file_of(square) + rank_of(square); }
constexpr SquareSet set_of(int32_t square) { return SquareSet{1} << set_index(square); }
constexpr int32_t square_of_index(int32_t n) { return square_of(n >> 3, n & 7); }

// Whether the target has a population count instruction: the base x86-64
// instruction set lacks one, and the library's count then is a call.
#ifdef __POPCNT__
inline constexpr bool kPopcountInstruction = true;
#else
inline constexpr bool kPopcountInstruction = false;
#endif

// Counts of squares. Without the instruction: sums of 2, 4 and 8 bits
// gathered by one multiplication into the top byte.
constexpr int32_t count_of(SquareSet s) {
    if constexpr (kPopcountInstruction) return std::popcount(s);
    s -= (s >> 1) & 0x5555555555555555;
    s = (s & 0x3333333333333333) + ((s >> 2) & 0x3333333333333333);
    s = (s + (s >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<int32_t>((s * 0x0101010101010101) >> 56);
}
// The same for a set of at most fifteen squares: the sixteen 4-bit sums
// gather into the top four bits.
constexpr int32_t count_of_few(SquareSet s) {
    if constexpr (kPopcountInstruction) return std::popcount(s);
    s -= (s >> 1) & 0x5555555555555555;
    s = (s & 0x3333333333333333) + ((s >> 2) & 0x3333333333333333);
    return static_cast<int32_t>((s * 0x1111111111111111) >> 60);
}

// Swaps the bits of x under mask with those shift places above them.
constexpr uint64_t swap_bits(uint64_t x, uint64_t mask, int32_t shift) {
    const uint64_t t = (x ^ (x >> shift)) & mask;
    return x ^ t ^ (t << shift);
}

// Swaps the bits of a under mask << shift with the bits of b under mask; a
// word, or a vector of words, each swapped alike.
template <typename Words>
constexpr void swap_between(Words& a, Words& b, uint64_t mask, int32_t shift) {
    const Words t = ((a >> shift) ^ b) & mask;
    a ^= t << shift;
    b ^= t;
}

// The squares of each code on the board (EMPTY's are the empty ones) and
// the occupied squares, read from the board.
struct MenSets {
    SquareSet by_code[13];
    SquareSet occupied;
    SquareSet by_side[2];
};

// The board read a rank at a time: word r holds rank r's codes, a file to a
// byte. Swapping the word's index with the bit's within the bytes (codes
// have four bits, so half of the swaps have nothing to move) leaves word b
// holding bit b of every square's code. A code's set is then the squares
// of its low two bits' value in the first two words and of its high two
// bits' in the other two. Inline in the evaluation, which keeps only the
// sets it reads, in registers.
[[gnu::always_inline]] inline MenSets read_men_sets() {
    uint64_t w[8];
    for (int32_t rank = 0; rank < 8; ++rank) std::memcpy(&w[rank], board + square_of(0, rank), 8);
    for (int32_t i : {0, 1, 2, 3}) w[i] |= w[i + 4] << 4;
    for (int32_t i : {0, 1}) swap_between(w[i], w[i + 2], 0x3333333333333333, 2);
    for (int32_t i : {0, 2}) swap_between(w[i], w[i + 1], 0x5555555555555555, 1);
    const SquareSet low[4] = {~(w[0] | w[1]), w[0] & ~w[1], w[1] & ~w[0], w[0] & w[1]};
    const SquareSet high[4] = {~(w[2] | w[3]), w[2] & ~w[3], w[3] & ~w[2], w[2] & w[3]};
    // Every entry is written: a cleared structure would cost a string store.
    MenSets m;
    for (int32_t code = 0; code <= BLACK_KING; ++code) m.by_code[code] = low[code & 3] & high[code >> 2];
    m.occupied = w[0] | w[1] | w[2] | w[3];
    // Black's codes are 7 (0111) and 8 to 12 (1xxx).
    m.by_side[BLACK] = w[3] | (w[2] & w[1] & w[0]);
    m.by_side[WHITE] = m.occupied & ~m.by_side[BLACK];
    return m;
}

// The same out of line, for the pawn analysis, which reads the sets once
// an entry.
MenSets men_sets();
