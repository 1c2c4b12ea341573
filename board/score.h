// Scores of the search, the table, the tablebase probe and the output: the
// mate convention they share and the bands by which each of them tells a
// mate from a positional score. Scores count from the side to move's point
// of view, in units of grain_size/128 pawn.
#pragma once

#include <cstdint>

// A side mated at search ply p scores p - MATE_SCORE, so that nearer mates
// score more; no real score reaches NO_SCORE, which bounds every window.
inline constexpr int32_t MATE_SCORE = 30000;
inline constexpr int32_t NO_SCORE = 30001;

// Beyond this a score is a mate the search has found: a root bound there
// is a mate, and a table upper bound at or below its negation says that
// the side to move is mated.
inline constexpr int32_t MATE_FOUND = MATE_SCORE - 100;
// Table bounds beyond this are mate scores, which count from the root: a
// bound read at another ply is moved by the plies between.
inline constexpr int32_t MATE_BAND = 29799;
// Beyond this a score is shown as the moves to a mate.
inline constexpr int32_t MATE_LIMIT = 29000;

// The score at search ply `ply` of a mate in `moves` moves for the side to
// move, and of its being mated in `moves` moves (0: it is mated now).
constexpr int32_t mate_in(int32_t moves, int32_t ply) { return MATE_SCORE + 1 - 2 * moves - ply; }
constexpr int32_t mated_in(int32_t moves, int32_t ply) { return 2 * moves + ply - MATE_SCORE; }

constexpr bool is_mate_score(int32_t s) { return s > MATE_LIMIT || s < -MATE_LIMIT; }

// Of a mate score: the moves to the mate when it is above 0, the moves to
// being mated when below, each rounded toward zero.
constexpr int32_t mate_distance(int32_t s) { return s > 0 ? (MATE_SCORE + 1 - s) / 2 : (s + MATE_SCORE) / 2; }
