// Search: the zero-window alpha-beta search, its statistics, the units it
// counts in and the state that the nodes of a line share by ply.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/packed_move.h"

// Depths count in 1/60 ply; scores as board/score.h has them.
inline constexpr int32_t PLY_DEPTH = 60;
// Full-width nodes between two polls of the input and the clock.
inline constexpr uint64_t POLL_NODES = 5000;

inline uint64_t nodes;
inline uint64_t nodes_since_poll;
inline int32_t sel_depth;

// Entries 1-3 are margins 1-3, as the rules that use them count them; until
// a search sets them they hold the values of the default grain of 4 (release
// 0.4.3 keeps its fixed ones for good).
inline int32_t futility_margin[4] = {0, kRelease043 ? 128 : 64, kRelease043 ? 320 : 160, kRelease043 ? 704 : 352};
inline int32_t grain_shift = kRelease043 ? 1 : 2;       // evaluation units to search units
inline int32_t pawn_score_shift = kRelease043 ? 6 : 5;  // pawn units to search units: 7 - grain_shift
// The shifts the search uses: release 0.4.3 has no grain, its search counts
// in 2/128 pawn for good.
inline int32_t search_eval_shift() { return kRelease043 ? 1 : grain_shift; }
inline int32_t search_pawn_shift() { return kRelease043 ? 6 : pawn_score_shift; }

// ---------------------------------------------------------------------------
// Per-ply state of the search

inline PackedMove threat_move[MAX_PLY];
inline bool threat_flag[MAX_PLY];         // a mate threat, by the null move or the table
inline int32_t threat_ext_flag[MAX_PLY];  // the null-move threat repeats
inline int32_t move_ext[MAX_PLY];         // extension of the move being searched
inline int32_t check_count[MAX_PLY][2];   // by colour: checks given along the line

// Zero-window search: does the side to move score at least beta? null_ok 0
// forbids a null move at this node; release 0.4.3 does not read it.
int32_t search(int32_t beta, int32_t depth, int32_t null_ok);
// Takes back every move of the line the search stands on, back to its root.
void unwind_to_root();

// Prepares the per-search state before every search and after every set-up.
void reset_search();
// Margins and shifts from grain_size, which it brings into 1..16 and to a
// power of two first.
void init_search_margins();
