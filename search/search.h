// Search: iterative deepening over a zero-window alpha-beta search, its
// statistics and the state it keeps between searches.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/tt.h"

// Depths count in 1/60 ply; scores in units of grain_size/128 pawn.
inline constexpr int32_t PLY_DEPTH = 60;
inline constexpr int32_t MATE_SCORE = 30000;  // mated at search ply p scores p - 30000
inline constexpr int32_t NO_SCORE = 30001;    // bounds every window
inline constexpr int32_t MOVE_PICKED = INT32_MIN + 1;
// Full-width nodes between two polls of the input and the clock.
inline constexpr uint64_t POLL_NODES = 5000;

inline uint64_t nodes;
inline uint64_t nodes_since_poll;
inline int32_t sel_depth;
inline int32_t iteration_depth;
inline int32_t root_score;
inline int32_t abort_search;
inline int32_t book_miss_count;
inline uint8_t tt_generation;
inline uint32_t history[64][64];

inline int32_t root_move_count;
inline int32_t root_moves_searched;
inline Move root_current_move;

// ---------------------------------------------------------------------------
// Root window and time, kept by the iterative deepening. Until the driver
// sets them per search they hold the values of a first iteration at the
// default grain of 4: no futility window, margins 64/160/352. Release 0.4.3
// has no grain: its unit is fixed at 2/128 pawn, with margins 128/320/704.

inline int64_t search_start_ms;
inline int32_t mtd_lower = -NO_SCORE;
inline int32_t mtd_upper = NO_SCORE;
// Entries 1-3 are margins 1-3, as the rules that use them count them.
inline int32_t futility_margin[4] = {0, kRelease043 ? 128 : 64, kRelease043 ? 320 : 160, kRelease043 ? 704 : 352};
inline int32_t fut_low[4] = {0, -NO_SCORE, -NO_SCORE, -NO_SCORE};
inline int32_t fut_high[4] = {0, NO_SCORE, NO_SCORE, NO_SCORE};
inline int32_t grain_shift = kRelease043 ? 1 : 2;       // evaluation units to search units
inline int32_t pawn_score_shift = kRelease043 ? 6 : 5;  // pawn units to search units: 7 - grain_shift

// ---------------------------------------------------------------------------
// Per-ply state of the search

inline Move killer[MAX_PLY];
// Two spare entries: a node empties the entry two plies ahead.
inline Move mate_killer[MAX_PLY + 2];
inline PackedMove threat_move[MAX_PLY];
inline int32_t threat_flag[MAX_PLY];      // 1 from the null move, 4 from the table
inline int32_t threat_ext_flag[MAX_PLY];  // the null-move threat repeats
inline int32_t move_ext[MAX_PLY];         // extension of the move being searched
inline int32_t check_count[MAX_PLY][2];   // by colour: checks given along the line
inline uint32_t history_shift;
inline int32_t qsearch_nodes;

// The principal variation of the last search: the move to play, then the
// expected reply.
inline constexpr int32_t PV_SIZE = 128;
inline Move pv[PV_SIZE];
inline int32_t pv_length;

// Finds the move to play in the current position and leaves it in pv.
void think();

// Stops the search through abort_search once its time is used up.
void check_time();

// Prepares the per-search state before every search and after every set-up.
void reset_search();

// Tells the interface which root move is being searched.
void print_currmove();

// Zero-window search: does the side to move score at least beta?
int32_t search(int32_t beta, int32_t depth, int32_t null_ok);
int32_t qsearch(int32_t beta, int32_t depth, int32_t check_ply_limit);

// Move ordering
void order_moves(const TTSlot* slot);
Move* pick_next_move();
void update_history_killers(const Move* move, int32_t depth);

// Extension, reduction and draw rules
int32_t move_extension(const Move* move, int32_t best, int32_t in_check, int32_t evasion_count,
                       int32_t threat);
int32_t history_reduction(const Move* move);
int32_t futility_allowed();
int32_t is_endgame();
int32_t null_move_reduction();
int32_t is_repetition();
// Repetition, fifty moves, bare kings, or at most a minor piece each.
int32_t is_drawn_position();
// Whether the reply that refuted a null move repeats the threat found two
// plies up, given the side's own move in between.
int32_t null_threat_repeats(PackedMove threat, PackedMove earlier_threat, const Move* our_last_move);
int32_t is_pawn_push_to_7th(const Move* move);
int32_t is_pawn_push_to_6th(const Move* move);

// The xboard analysis status line ("stat01: ...").
void print_stat01();
