#include "search/think.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "board/board.h"
#include "board/movegen.h"
#include "board/score.h"
#include "book/book.h"
#include "platform/wall_clock.h"
#include "search/control.h"
#include "search/output.h"
#include "search/output_text.h"
#include "search/search.h"
#include "search/time.h"
#include "search/tt.h"
#include "settings.h"

namespace {

// How often a search that has nothing left to search looks for the input
// that ends it.
constexpr auto IDLE_POLL_INTERVAL = std::chrono::milliseconds(10);

int64_t elapsed_ms() { return get_time_ms() - search_start_ms; }

bool same_move(const Move& a, const Move& b) {
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion && a.kind == b.kind;
}

const Move* find_root_move(const Move& wanted) {
    if (wanted.from == 0) return nullptr;
    for (const Move* m = move_list_start[search_ply]; m < move_list_start[search_ply + 1]; ++m)
        if (same_move(*m, wanted)) return m;
    return nullptr;
}

// A book move, when the book is asked and names a legal one; only the
// builds with a book ask.
[[maybe_unused]] bool play_book_move() {
    if (use_own_book == 0 || book_miss_count > 4 || ponder_state != PONDER_NONE) return false;
    uint32_t moves[BOOK_SEARCH_MOVES];
    int32_t weights[BOOK_SEARCH_MOVES];
    const int32_t count = probe_book(moves, weights, BOOK_SEARCH_MOVES);
    if (count == 0 || choose_book_move(&pv[0], moves, weights, count) == 0) return false;
    pv_length = 1;
    // The ICS report shows the line of the move just played.
    pv_to_san(PvLayout::ONE_LINE, pv_san_text);
    if (post_mode != 0 && uci_mode == 0) print_book_line(moves, count);
    return true;
}

// The futility windows of the search centre on the last iteration's score.
void set_futility_windows(int32_t d) {
    for (int32_t k = 1; k <= 3; ++k) {
        fut_low[k] = d == 1 ? -NO_SCORE : iteration_score[d - 1] - futility_margin[k];
        fut_high[k] = d == 1 ? NO_SCORE : iteration_score[d - 1] + futility_margin[k];
    }
}

// After the last iteration an endless search has nothing more to find:
// rather than repeat that iteration it waits for the command that stops it
// or, in a ponder search, for the opponent's move.
void wait_for_stop() {
    while (abort_search == 0 && search_is_endless() && batch_run == 0) {
        poll_seam();
        if (abort_search == 0 && search_is_endless()) std::this_thread::sleep_for(IDLE_POLL_INTERVAL);
    }
}

void run_iterations() {
    int32_t guess = 0;
    for (int32_t d = 1;; ++d) {
        iteration_depth = d;
        if (uci_mode != 0 && d > 1) std::printf("info depth %d seldepth %d\n", d, sel_depth);
        set_futility_windows(d);
        generation_bumped = 0;
        guess = mtdf_search(guess, PLY_DEPTH * d);
        // An aborted iteration, or the second of a single legal move, is not
        // reported: pv keeps the last line reported.
        if (abort_search != 0) return;
        if (root_move_count == 1 && d > 1 && !search_is_endless()) return;
        root_score = guess;
        iteration_score[d] = guess;
        report_pv(guess, elapsed_ms(), BOUND_EXACT);
        if (search_is_endless()) {
            if (d == MAX_ITERATIONS) {
                wait_for_stop();
                return;
            }
            continue;
        }
        if (d > 1 && elapsed_ms() > target_time_ms) return;
        if (test_mode == 0 && std::abs(root_score) > MATE_FOUND && std::abs(iteration_score[d - 1]) > MATE_FOUND)
            return;
        if (d >= iteration_limit) return;
    }
}

}  // namespace

void settle_move_to_play() {
    generate_legal_moves();
    const Move* const first = move_list_start[search_ply];
    if (first == move_list_start[search_ply + 1]) {
        pv_length = 0;
        return;
    }
    if (pv_length > 0) {
        if (const Move* m = find_root_move(pv[0])) {
            pv[0] = *m;
            return;
        }
    }
    pv_length = 1;
    const TTSlot* const slot = tt_probe_key(current_record().hash_key);
    const Move* const searched = slot != nullptr ? find_root_move(unpack_move(slot->move)) : nullptr;
    pv[0] = searched != nullptr ? *searched : *first;
}

void think() {
    if constexpr (kHasBook) {
        if (play_book_move()) return;
        ++book_miss_count;
    }
    set_time_budget();
    search_start_ms = get_time_ms();
    reset_search();
    if constexpr (!kRelease043) init_search_margins();
    // Nothing of an earlier search may be played or shown here: pv fills
    // from this root's reports only, and the root move from its own moves.
    pv_length = 0;
    root_current_move = Move{};
    run_iterations();
    settle_move_to_play();
}

int32_t mtdf_search(int32_t guess, int32_t depth) {
    mtd_lower = -NO_SCORE;
    mtd_upper = NO_SCORE;
    // Steps grow as squares up to this cap; 32 at the default grain of 4.
    const int32_t cap = kRelease043 ? 100 : 128 / grain_size;
    int32_t beta = guess;
    int32_t up = 0;
    int32_t down = 0;
    for (;;) {
        int32_t v = search(beta, depth, 1);
        if (abort_search != 0) return v;
        v = std::max(v, mtd_lower);

        // A jump away from the last iteration's score: table bounds found
        // so far stop giving cut-offs, and futility works from the MTD
        // bounds alone.
        const int32_t last_score = iteration_score[std::clamp(iteration_depth - 1, 0, MAX_ITERATIONS)];
        if (std::abs(v - last_score) >= futility_margin[1] && generation_bumped == 0) {
            ++tt_generation;
            for (int32_t k = 1; k <= 3; ++k) {
                fut_low[k] = -NO_SCORE;
                fut_high[k] = NO_SCORE;
            }
            generation_bumped = 1;
        }
        if (iteration_depth > 5) report_pv(v, elapsed_ms(), v >= beta ? BOUND_LOWER : BOUND_UPPER);
        if (v >= beta)
            mtd_lower = v;
        else
            mtd_upper = v;

        if (elapsed_ms() > 2 * target_time_ms && !search_is_endless() && mtd_lower > -NO_SCORE) return v;

        // Mate scores move by 2: their parity follows the mating side.
        if (v == mtd_lower) {
            down = 0;
            ++up;
            beta = std::min(v + std::min(up * up, cap), mtd_upper);
            if (v > MATE_FOUND) beta = std::min(v + 2, mtd_upper);
        } else {
            ++down;
            up = 0;
            beta = v - std::min((down - 1) * (down - 1), cap);
            if (beta <= mtd_lower) beta = mtd_lower + 1;
            if (v < -MATE_FOUND) beta = std::max(v - 2, mtd_lower);
        }
        if (mtd_lower >= mtd_upper) return v;
    }
}
