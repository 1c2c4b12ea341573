#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "board/board.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "frontend/game_loop.h"
#include "frontend/input.h"
#include "frontend/number_text.h"
#include "frontend/protocol_state.h"
#include "frontend/seams.h"
#include "frontend/uci.h"
#include "search/control.h"
#include "search/think.h"
#include "settings.h"

namespace {

constexpr int32_t INT32_TOP = std::numeric_limits<int32_t>::max();
// The time allocation counts the moves to go twice, as plies.
constexpr int32_t MOVES_TO_GO_MAX = INT32_TOP / 2;
constexpr int32_t DEPTH_MAX = 60;

// The number of a word found anywhere in the line, read from one character
// after the word; false when the word or its number is missing.
bool find_number(const char* line, const char* word, int64_t& value) {
    const char* found = std::strstr(line, word);
    if (found == nullptr) return false;
    const char* p = found + std::strlen(word);
    if (*p != '\0') ++p;
    return read_decimal(p, value) != 0;
}

// The same, 0 when the word or its number is missing.
int64_t number_after(const char* line, const char* word) {
    int64_t value = 0;
    return find_number(line, word, value) ? value : 0;
}

bool has_word(const char* line, const char* word) { return std::strstr(line, word) != nullptr; }

// A search that only "stop" or "ponderhit" ends owes its "bestmove" until
// then, even when it has come to an end by itself.
void wait_for_stop() {
    static std::string line;
    while (abort_search == 0 && search_is_endless()) {
        read_input_line(line, 1);
        uci_handle_line_in_search(line.c_str());
    }
}

}  // namespace

void uci_read_go_words(const char* line) {
    TimeControl* clock = current_record().clock;
    // Nothing is left over from whatever the record held before: fields that
    // the line does not write take the default time control.
    clock[WHITE] = default_time_control;
    clock[BLACK] = default_time_control;
    infinite_search = 0;

    // A limit given as zero is a limit: no time left, no time to think, no
    // depth to search, and the engine answers at once.
    const int32_t time_min = std::numeric_limits<int32_t>::min();
    int64_t value = 0;
    if (find_number(line, "wtime", value)) {
        clock[WHITE].time_ms = clamp_to_int32(value, time_min, INT32_TOP);
        clock[WHITE].mode = TC_TIME_INCREMENT;
    }
    if (find_number(line, "btime", value)) {
        clock[BLACK].time_ms = clamp_to_int32(value, time_min, INT32_TOP);
        clock[BLACK].mode = TC_TIME_INCREMENT;
    }
    clock[WHITE].increment_ms = clamp_to_int32(number_after(line, "winc"), 0, INT32_TOP);
    clock[BLACK].increment_ms = clamp_to_int32(number_after(line, "binc"), 0, INT32_TOP);
    if (const int32_t moves = clamp_to_int32(number_after(line, "movestogo"), 0, MOVES_TO_GO_MAX); moves != 0) {
        for (TimeControl* c : {&clock[WHITE], &clock[BLACK]}) {
            c->mode = TC_MOVES_PER_CONTROL;
            c->moves = moves;
        }
    }
    if (find_number(line, "depth", value)) {
        for (TimeControl* c : {&clock[WHITE], &clock[BLACK]}) {
            c->mode = TC_FIXED_DEPTH;
            c->depth = clamp_to_int32(value, 0, DEPTH_MAX);
        }
    }
    if (find_number(line, "movetime", value)) {
        for (TimeControl* c : {&clock[WHITE], &clock[BLACK]}) {
            c->mode = TC_FIXED_TIME;
            c->time_ms = clamp_to_int32(value, 0, INT32_TOP);
        }
    }
    if (has_word(line, "infinite")) {
        infinite_search = 1;
        clock[WHITE].mode = TC_INFINITE;
        clock[BLACK].mode = TC_INFINITE;
    }
    ponder_state = has_word(line, "ponder") ? PONDER_ACTIVE : PONDER_NONE;
}

void uci_print_best_move() {
    Move best{};
    Move reply{};
    bool has_reply = false;
    if (pv_length >= 1 && find_legal_move(pv[0], best)) {
        // The expected reply is offered only when it is legal after the move.
        if (pv_length > 1) {
            make_move(best);
            has_reply = find_legal_move(pv[1], reply);
            unmake_move(best);
        }
    } else {
        // A search stopped in its first iteration may hold an earlier
        // position's line: any legal move is better than none.
        generate_legal_moves();
        if (move_list_start[search_ply] != move_list_start[search_ply + 1]) best = *move_list_start[search_ply];
    }
    char text[MOVE_TEXT_SIZE];
    // The empty move is "0000" in every release: nothing else tells a GUI that
    // the position has no move.
    std::printf("bestmove %s", best.from == 0 ? "0000" : move_to_string(best, text));
    if (has_reply) std::printf(" ponder %s", move_to_string(reply, text));
    std::printf("\n");
}

namespace {

// No position of the GUI's stands, so there is nothing to search: the
// empty move answers at once, or when the GUI ends a search that only
// "stop" or "ponderhit" ends.
void answer_without_position(const char* line) {
    uci_read_go_words(line);
    abort_search = 0;
    wait_for_stop();
    infinite_search = 0;
    ponder_state = PONDER_NONE;
    std::printf("bestmove 0000\n");
}

}  // namespace

void uci_go(const char* line) {
    if (position_refused) {
        answer_without_position(line);
        return;
    }
    uci_read_go_words(line);
    think_seam();
    wait_for_stop();
    uci_print_best_move();
}
