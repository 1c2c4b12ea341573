#include "search/output.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "board/board.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/score.h"
#include "book/book.h"
#include "platform/wall_clock.h"
#include "search/control.h"
#include "search/output_text.h"
#include "search/search.h"
#include "search/think.h"
#include "search/time.h"
#include "search/tt.h"
#include "settings.h"

namespace {

// Scores up to this are in search units, scaled to 1/128 pawn for printing;
// mate scores (beyond MATE_LIMIT) are shown as the moves to the mate.
constexpr int32_t POSITIONAL_LIMIT = 14999;
// xboard shows a mate score shifted outward, a mate in one as 32767.
constexpr int32_t XBOARD_MATE_SHIFT = 32767 - mate_in(1, 0);
// Moves of the PV in an xboard line in coordinates.
constexpr int32_t XBOARD_PV_MOVES = 30;
// Moves of a rebuilt PV; release 0.4.3 knows no cap, but its line still
// ends where pv and the records above the game end.
constexpr int32_t PV_CAP = kRelease043 ? PV_SIZE : 51;

long long as_ll(uint64_t n) { return static_cast<long long>(n); }

// Release 0.4.3 has no grain: its unit is 2/128 pawn while MTD(f) is on.
int32_t score_scale() {
    if constexpr (kRelease043)
        return mtdf_enabled != 0 ? 2 : 1;
    else
        return grain_size;
}

// The floor of s x 100 / 128.
int32_t centipawns(int32_t s) { return (s * 100) >> 7; }

const char* move_text(const Move& move, char* buffer) { return move_to_string(move, buffer); }

const char* bound_word(int32_t bound) {
    return bound == BOUND_UPPER ? "upperbound " : bound == BOUND_LOWER ? "lowerbound " : "";
}

// A root without a legal move has no move being searched to name.
void print_root_move_words() {
    if (root_current_move.from == 0) return;
    char text[MOVE_TEXT_SIZE];
    std::printf("currmovenumber %d currmove %s ", root_moves_searched, move_text(root_current_move, text));
}

void print_console_line(int32_t d, int32_t s, int64_t t, uint64_t n, int32_t bound) {
    char time_text[TIME_TEXT_SIZE];
    format_time(t, time_text);
    if (is_mate_score(s)) {
        char mate[16];
        std::snprintf(mate, sizeof mate, s > 0 ? "#%d" : "-#%d", mate_distance(s));
        if (bound == BOUND_EXACT) std::printf("%2d    %8s %8s %10lld ", d, mate, time_text, as_ll(n));
        if (bound == BOUND_UPPER) std::printf("%2d    <=%6s %8s %10lld ", d, mate, time_text, as_ll(n));
        if (bound == BOUND_LOWER) std::printf("%2d    >=%6s %8s %10lld ", d, mate, time_text, as_ll(n));
    } else {
        const double pawns = s / 128.0;
        if (bound == BOUND_EXACT) std::printf("%2d    %8.2f %8s %10lld ", d, pawns, time_text, as_ll(n));
        if (bound == BOUND_UPPER) std::printf("%2d    <=%6.2f %8s %10lld ", d, pawns, time_text, as_ll(n));
        if (bound == BOUND_LOWER) std::printf("%2d    >=%6.2f %8s %10lld ", d, pawns, time_text, as_ll(n));
    }
    // The text on one line is kept for the ICS report.
    pv_to_san(PvLayout::ONE_LINE, pv_san_text);
    static char san[PV_SAN_TEXT_SIZE];
    std::printf("%s\n", pv_to_san(PvLayout::CONSOLE_LINES, san));
}

void print_xboard_line(int32_t d, int32_t s, int64_t t, uint64_t n, int32_t bound) {
    const int32_t value = !is_mate_score(s) ? centipawns(s) : s > 0 ? s + XBOARD_MATE_SHIFT : s - XBOARD_MATE_SHIFT;
    std::printf("%d %d %lld %lld ", d, value, static_cast<long long>(t / 10), as_ll(n));
    // The SAN text is made in either case: the ICS report shows it.
    pv_to_san(PvLayout::ONE_LINE, pv_san_text);
    if (san_output != 0) {
        std::printf("%s", pv_san_text);
    } else {
        for (int32_t i = 0; i < std::min(pv_length, XBOARD_PV_MOVES); ++i) {
            print_move(pv[i]);
            std::printf(" ");
        }
    }
    std::printf("%s\n", bound == BOUND_LOWER ? ":-)" : bound == BOUND_UPPER ? ":-(" : "");
}

void print_uci_line(int32_t d, int32_t s, int64_t t, uint64_t n, int32_t bound) {
    std::printf("info depth %d seldepth %d time %lld nodes %lld ", d, sel_depth, static_cast<long long>(t), as_ll(n));
    if (is_mate_score(s)) {
        // The rate of a mate line counts whole seconds.
        std::printf(s > 0 ? "score mate %d %s" : "score mate -%d %s", mate_distance(s), bound_word(bound));
        print_root_move_words();
        std::printf("nps %lld ", as_ll(n / static_cast<uint64_t>(std::max<int64_t>(t / 1000, 1))));
    } else {
        std::printf("score cp %d %s", centipawns(s), bound_word(bound));
        if constexpr (kRelease043) print_root_move_words();
        std::printf("nps %lld ", as_ll(n * 1000 / static_cast<uint64_t>(std::max<int64_t>(t, 1))));
    }
    std::printf("pv ");
    for (int32_t i = 0; i < pv_length; ++i) {
        print_move(pv[i]);
        std::printf(" ");
    }
    std::printf("\n");
}

// Whether the key just pushed repeats a position of the same side to move
// on the way back to the root, or the first one at or before it.
bool repeats_earlier_position(int32_t root_ply) {
    const uint64_t key = position_stack[game_ply].hash_key;
    for (int32_t g = game_ply - 2; g >= 0; g -= 2) {
        if (position_stack[g].hash_key == key) return true;
        if (g <= root_ply) break;
    }
    return false;
}

}  // namespace

void report_pv(int32_t score, int64_t elapsed_ms, int32_t bound) {
    const int32_t root_ply = game_ply;
    const TTSlot* slot = tt_probe_key(position_stack[root_ply].hash_key);
    if constexpr (kRelease043) {
        if (slot == nullptr) std::printf("Yes!\n");
    }
    if (slot != nullptr && packed_from(slot->move) != 0) {
        int32_t n = 0;
        for (;;) {
            const PackedMove move = slot->move;
            pv[n++] = unpack_move(move);
            push_packed_move_key(move);
            if (repeats_earlier_position(root_ply)) break;
            slot = tt_probe_key(position_stack[game_ply].hash_key);
            if (slot == nullptr || n >= PV_CAP || packed_from(slot->move) == 0) break;
        }
        pv_length = n;
        game_ply = root_ply;
    }
    print_search_line(iteration_depth, score, elapsed_ms, nodes, bound);
}

void print_search_line(int32_t depth, int32_t score, int64_t elapsed_ms, uint64_t node_count, int32_t bound) {
    int32_t s = score;
    if (xboard_mode != 0 && white_score != 0 && side_to_move == BLACK) s = -s;
    if (s >= -POSITIONAL_LIMIT && s <= POSITIONAL_LIMIT) s *= score_scale();
    if (xboard_mode != 0)
        print_xboard_line(depth, s, elapsed_ms, node_count, bound);
    else if (uci_mode != 0)
        print_uci_line(depth, s, elapsed_ms, node_count, bound);
    else
        print_console_line(depth, s, elapsed_ms, node_count, bound);
}

void print_book_line(const uint32_t* moves, int32_t count) {
    std::printf("0 0 0 0 (");
    if constexpr (kHasBook) {
        const int32_t n = count < 0 ? -count : count;
        for (int32_t i = 0; i < n; ++i) {
            print_book_move(moves[i]);
            std::printf(" ");
        }
    }
    std::printf(")\n");
}

void print_stat01() {
    char text[MOVE_TEXT_SIZE];
    std::printf("stat01: %lld %lld %d %d %d %s\n", static_cast<long long>((get_time_ms() - search_start_ms) / 10),
                as_ll(nodes), iteration_depth, root_move_count - root_moves_searched, root_move_count,
                move_text(root_current_move, text));
}

void print_currmove() {
    char text[MOVE_TEXT_SIZE];
    std::printf("info currmove %s currmovenumber %d\n", move_text(root_current_move, text), root_moves_searched);
}

void print_nodes_nps() {
    const int64_t e = get_time_ms() - search_start_ms;
    const uint64_t rate = e > 0 ? nodes * 1000 / static_cast<uint64_t>(e) : nodes * 1000;
    if constexpr (kRelease043) {
        if (nodes > 49999) {
            char text[MOVE_TEXT_SIZE];
            std::printf("info nodes %lld currmove %s currmovenumber %d nps %lld\n", as_ll(nodes),
                        move_text(root_current_move, text), root_moves_searched, as_ll(rate));
            return;
        }
    }
    std::printf("info nodes %lld nps %lld\n", as_ll(nodes), as_ll(rate));
    if constexpr (!kRelease043) {
        if (show_curr_line != 0) print_currline();
    }
}

void print_currline() {
    std::printf("info currline");
    for (int32_t i = 0; i < search_ply; ++i) {
        std::printf(" ");
        print_move(position_stack[game_ply - search_ply + i].move_played);
    }
    std::printf("\n");
}
