// Search: iterative deepening over a zero-window alpha-beta search, its
// statistics and the state it keeps between searches.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/score.h"
#include "search/tt.h"

// Depths count in 1/60 ply; scores as board/score.h has them.
inline constexpr int32_t PLY_DEPTH = 60;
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
// Iterative deepening: the root window, the time budget and the iterations

inline constexpr int32_t MAX_ITERATIONS = 60;

// Bounds of a result line: the search failed low, failed high, or finished
// an iteration.
enum ResultBound : int32_t { BOUND_UPPER = 1, BOUND_LOWER = 2, BOUND_EXACT = 3 };

// Limits of a search that no clock stops; thrice it still fits. The limits
// start there: until a clock sets them, nothing is timed.
inline constexpr int64_t NO_TIME_LIMIT_MS = int64_t{1} << 40;
// Clock readings and limits in milliseconds of get_time_ms.
inline int64_t search_start_ms;
inline int64_t target_time_ms = NO_TIME_LIMIT_MS;  // planned time for this move
inline int64_t hard_limit_ms = NO_TIME_LIMIT_MS;   // the search is stopped past this
inline int64_t last_info_ms;                       // the last periodic UCI nodes line
// What the clock keeps in hand after the hard limit: the poll interval,
// the moves' way to the interface and its own latency.
inline constexpr int64_t CLOCK_RESERVE_MS = 100;
// The last iteration this search may run: 60, or the depth of a
// fixed-depth request.
inline int32_t iteration_limit = MAX_ITERATIONS;

// The score of every finished iteration by its number; entry 0 stays 0.
inline int32_t iteration_score[MAX_ITERATIONS + 1];
// Bounds of the root score established so far in the running iteration.
inline int32_t mtd_lower = -NO_SCORE;
inline int32_t mtd_upper = NO_SCORE;
// Entries 1-3 are margins 1-3, as the rules that use them count them; until
// a search sets them they hold the values of the default grain of 4 (release
// 0.4.3 keeps its fixed ones for good).
inline int32_t futility_margin[4] = {0, kRelease043 ? 128 : 64, kRelease043 ? 320 : 160, kRelease043 ? 704 : 352};
inline int32_t fut_low[4] = {0, -NO_SCORE, -NO_SCORE, -NO_SCORE};
inline int32_t fut_high[4] = {0, NO_SCORE, NO_SCORE, NO_SCORE};
// Whether the running iteration has already advanced tt_generation.
inline int32_t generation_bumped;
inline int32_t grain_shift = kRelease043 ? 1 : 2;       // evaluation units to search units
inline int32_t pawn_score_shift = kRelease043 ? 6 : 5;  // pawn units to search units: 7 - grain_shift
// The shifts the search uses: release 0.4.3 has no grain, its search counts
// in 2/128 pawn for good.
inline int32_t search_eval_shift() { return kRelease043 ? 1 : grain_shift; }
inline int32_t search_pawn_shift() { return kRelease043 ? 6 : pawn_score_shift; }

// ---------------------------------------------------------------------------
// Per-ply state of the search

inline Move killer[MAX_PLY];
// Two spare entries: a node empties the entry two plies ahead.
inline Move mate_killer[MAX_PLY + 2];
inline PackedMove threat_move[MAX_PLY];
inline bool threat_flag[MAX_PLY];         // a mate threat, by the null move or the table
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

// Finds the move to play in the current position and leaves it in pv[0]
// (the expected reply, when known, in pv[1]); pv_length is 0 only when the
// side to move has no legal move.
void think();
// Makes pv[0] a legal move of the current position: a search stopped before
// it could report anything leaves pv empty, or holding a variation of
// another position; then the table's move for this root, the best one
// searched here, stands in, or else the first legal move. pv[0] becomes the
// generator's own record of the move, check flag included.
void settle_move_to_play();
// MTD(f) over zero-window searches: the root score at the given depth.
int32_t mtdf_search(int32_t guess, int32_t depth);
// Rebuilds pv from the transposition table and prints a result line.
void report_pv(int32_t score, int64_t elapsed_ms, int32_t bound);

// Prepares the per-search state before every search and after every set-up.
void reset_search();
// Margins and shifts from grain_size, which it brings into 1..16 and to a
// power of two first.
void init_search_margins();

// target_time_ms, hard_limit_ms and iteration_limit from the clock of the
// side to move.
void set_time_budget();
// The same from the clock at the root of the running search, as the clock
// commands have left it since the search began: a ponder hit plays on the
// clock the opponent's move came with, not the one the ponder began with.
void set_time_budget_at_root();
// Stops the search through abort_search once its time is used up.
void check_time();
// Takes back every move of the line the search stands on, back to its root.
void unwind_to_root();

// Zero-window search: does the side to move score at least beta? null_ok 0
// forbids a null move at this node; release 0.4.3 does not read it.
int32_t search(int32_t beta, int32_t depth, int32_t null_ok);
int32_t qsearch(int32_t beta, int32_t depth, int32_t check_ply_limit);

// Move ordering
void order_moves(const TTSlot* slot);
Move* pick_next_move();
// The move the next pick returns, left in the list.
const Move* peek_next_move();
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
inline int32_t is_pawn_push_to_7th(const Move* move) {
    return (move->piece == WHITE_PAWN && rank_of(move->to) == 6) ||
           (move->piece == BLACK_PAWN && rank_of(move->to) == 1);
}
inline int32_t is_pawn_push_to_6th(const Move* move) {
    return (move->piece == WHITE_PAWN && rank_of(move->to) == 5) ||
           (move->piece == BLACK_PAWN && rank_of(move->to) == 2);
}

// ---------------------------------------------------------------------------
// Thinking lines, in the dialect of the protocol flags: xboard, UCI or the
// console.

// The result line of an iteration (bound 3) or of a fail-low or fail-high.
void print_search_line(int32_t depth, int32_t score, int64_t elapsed_ms, uint64_t node_count, int32_t bound);
// The book moves of the position: the count as probe_book returns it.
void print_book_line(const uint32_t* moves, int32_t count);
// The xboard analysis status line ("stat01: ...").
void print_stat01();
// UCI: the root move being searched, the periodic node count and the line
// from the root to the node being searched.
void print_currmove();
void print_nodes_nps();
void print_currline();
