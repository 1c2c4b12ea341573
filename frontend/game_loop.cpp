#include "frontend/game_loop.h"

#include <cstdint>
#include <cstdio>

#include "board/board.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/piece_values.h"
#include "board/score.h"
#include "board/status.h"
#include "eval/eval.h"
#include "frontend/clock.h"
#include "frontend/game_setup.h"
#include "frontend/input.h"
#include "frontend/move_reader.h"
#include "frontend/protocol_state.h"
#include "frontend/seams.h"
#include "frontend/xboard.h"
#include "platform/wall_clock.h"
#include "search/control.h"
#include "search/output_text.h"
#include "search/search.h"
#include "search/think.h"
#include "settings.h"

namespace {

// Moves from outside the search are told apart by their squares and
// promotion piece alone.
bool same_move(const Move& a, const Move& b) {
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

}  // namespace

bool find_legal_move(const Move& wanted, Move& found) {
    if (wanted.from == 0) return false;
    generate_legal_moves();
    for (const Move* m = move_list_start[search_ply]; m < move_list_start[search_ply + 1]; ++m)
        if (same_move(*m, wanted)) {
            found = *m;
            return true;
        }
    return false;
}

namespace {

// The move to play after a search: the first move of its line, which think
// leaves as a legal move of this position. No move when there was none.
bool move_to_play(Move& chosen) {
    if (pv_length < 1) return false;
    chosen = pv[0];
    return true;
}

bool engine_to_move() {
    const int32_t plays_side = side_to_move == WHITE ? engine_white : engine_black;
    return force_mode == 0 && game_over == 0 && analyze_mode == 0 && !position_refused && plays_side == 1;
}

bool can_ponder() {
    return predicted_move.from != 0 && force_mode == 0 && analyze_mode == 0 && easy_mode == 0 &&
           game_over == 0 && !position_refused && pv_length > 1 && game_plies() > 0 && current_record().fifty_counter <= 97 &&
           root_score >= -MATE_BAND && root_score <= MATE_BAND;
}

// The line is kept for a "go" while the game stays over: a GUI waiting for
// a move then gets the result again.
void end_game(int32_t status, const char* line) {
    std::snprintf(result_line, sizeof result_line, "%s", line);
    result_status = status;
    result_key = current_record().hash_key;
    game_over = 1;
    std::printf("%s\n", result_line);
}

// Draws of every kind are one result: a game drawn by repetition that runs
// on into the fifty moves is not drawn again.
bool same_result(int32_t a, int32_t b) {
    const auto drawn = [](int32_t s) { return s != STATUS_RUNNING && s != STATUS_RESIGNED && !is_mate_status(s); };
    return a == b || (drawn(a) && drawn(b));
}

// A result is announced once. Moves played on that keep it (a repeated
// position, the fifty moves passed) keep the game over; a move away from
// the position where it was announced, to one without that result, ends
// that state, and a new result is announced in turn. A result the GUI sent
// is none of the board's to end.
void announce_game_end() {
    if (game_over == 1 && result_status == RESULT_RECEIVED) return;
    const int32_t status = game_status();
    if (game_over == 1 && !same_result(status, result_status) && current_record().hash_key != result_key)
        game_over = 0;
    if (status == STATUS_RUNNING || game_over == 1) return;
    resign_counter = 0;
    root_score = 0;
    char line[sizeof result_line];
    if (is_mate_status(status))
        std::snprintf(line, sizeof line, side_to_move == WHITE ? "0-1 {%s}" : "1-0 {%s}", result_text[status]);
    else
        std::snprintf(line, sizeof line, "1/2-1/2 {%s}", result_text[status]);
    end_game(status, line);
}

void play_engine_move(const Move& m) {
    char text[16];
    std::printf("move %s\n", move_to_string(m, text));
    make_game_move(m);
    if (ics_computer == 1) print_ics_tellall();
    count_hopeless_move();
    charge_move_time();
}

void wait_for_command() {
    if (easy_mode == 0) ponder_state = PONDER_NONE;
    xboard_read_and_handle();
}

// A search that ended by itself without a move to play (or, in pondering
// and analysis, without being stopped) leaves the turn to the next command,
// so the loop never spins without reading input.
void wait_unless_stopped() {
    if (abort_search == 0 && held_count() == 0) wait_for_command();
}

void engine_move() {
    ponder_state = PONDER_NONE;
    think_seam();
    // A result received during the search has ended the game.
    if (game_over == 1) return;
    Move m{};
    if (!move_to_play(m)) {
        if (held_count() == 0) wait_for_command();
        return;
    }
    play_engine_move(m);
    predicted_move = pv_length > 1 && easy_mode == 0 && same_move(m, pv[0]) ? pv[1] : Move{};
}

void analyse() {
    user_move = Move{};
    think_seam();
    if (user_move.from != 0) {
        make_game_move(user_move);
        return;
    }
    wait_unless_stopped();
}

// The expected reply is made and searched on until the opponent's move
// arrives. It comes from an earlier search and may not fit the position any
// more (after "remove", say), so it is made only when it is legal here.
void ponder() {
    Move expected{};
    if (!find_legal_move(predicted_move, expected)) {
        wait_for_command();
        return;
    }
    user_move = Move{};
    char text[16];
    std::printf("Pondering (%s)\n", move_to_string(expected, text));
    make_game_move(expected);
    charge_clock(0);
    if (game_status() != STATUS_RUNNING) {
        unmake_game_move(expected);
        wait_for_command();
        return;
    }
    ponder_state = PONDER_ACTIVE;
    think_seam();

    if (ponder_state == PONDER_HIT) {
        // The opponent's move stands; a result received since then has
        // ended the game before the engine's reply.
        if (game_over == 1) return;
        Move m{};
        if (!move_to_play(m)) return;
        play_engine_move(m);
        predicted_move = pv_length > 1 && same_move(m, pv[0]) ? pv[1] : Move{};
        return;
    }
    unmake_game_move(expected);
    if (user_move.from != 0) {
        make_game_move(user_move);
        charge_move_time();
        return;
    }
    wait_unless_stopped();
}

// Held commands see a fresh legal-move list: the position may have changed
// since the list of the turn was made.
void run_held_command() {
    static std::string line;
    if (take_held_command(line) == 0) return;
    collect_legal_moves();
    xboard_handle_command(line.c_str());
}

// Resigning: the searches in a row whose score says the game is lost.
constexpr int32_t HOPELESS_SEARCHES_TO_RESIGN = kRelease043 ? 5 : 3;
// Release 0.4.8: the search's score below five pawns down, with the
// opponent's static evaluation of the position after the move above four
// pawns up, in 1/128 pawn.
constexpr int32_t HOPELESS_SCORE = -5 * PAWN_VALUE;
constexpr int32_t HOPELESS_OPPONENT_EVALUATION = 4 * PAWN_VALUE;
// Release 0.4.3 looks at the search's score alone, in its own unit: eight
// pawns down in 2/128 pawn while MTD(f) is on, seven in 1/128 without it.
constexpr int32_t HOPELESS_SCORE_043_MTDF = -8 * PAWN_VALUE / 2;
constexpr int32_t HOPELESS_SCORE_043 = -7 * PAWN_VALUE;

}  // namespace

// A resigned game is over: the engine plays no further move in it until
// the opponent moves on.
void resign_if_hopeless() {
    if (resign_enabled != 1 || resign_counter < HOPELESS_SEARCHES_TO_RESIGN) return;
    resign_counter = 0;
    root_score = 0;
    end_game(STATUS_RESIGNED, engine_white == 1 ? "0-1 {White resigns}" : "1-0 {Black resigns}");
}

void count_hopeless_move() {
    bool hopeless = false;
    if constexpr (kRelease043) {
        const int32_t threshold = mtdf_enabled == 1 ? HOPELESS_SCORE_043_MTDF : HOPELESS_SCORE_043;
        hopeless = root_score > -MATE_LIMIT && root_score < threshold;
    } else {
        hopeless = int64_t{grain_size} * root_score < HOPELESS_SCORE && evaluate() > HOPELESS_OPPONENT_EVALUATION &&
                   root_score > -MATE_LIMIT;
    }
    resign_counter = hopeless ? resign_counter + 1 : 0;
}

void print_ics_tellall() {
    const int32_t s = root_score;
    // Unlike the search lines, the report takes the limit itself for a mate.
    if (s >= MATE_LIMIT || s <= -MATE_LIMIT) {
        char text[16];
        std::snprintf(text, sizeof text, s > 0 ? "#%d" : "-#%d", mate_distance(s));
        std::printf("tellall depth=%d nodes=%lld score=%s PV: ", iteration_depth, static_cast<long long>(nodes), text);
    } else {
        const double grain = kRelease043 ? 2.0 : static_cast<double>(grain_size);
        std::printf("tellall depth=%d nodes=%lld score=%.2f PV: ", iteration_depth, static_cast<long long>(nodes),
                    s * grain / 128.0);
    }
    std::printf("%s\n", pv_san_text);
}

// One turn: the end of the game and resigning, then exactly one of the
// engine's move, analysis, pondering, a held command or waiting for one.
void play_turn() {
    collect_legal_moves();
    announce_game_end();
    resign_if_hopeless();
    // Commands held by an earlier search come before anything new.
    if (held_count() > 0) {
        run_held_command();
        return;
    }
    if (engine_to_move())
        engine_move();
    else if (analyze_mode == 1 && game_over == 0 && !position_refused)
        analyse();
    else if (can_ponder())
        ponder();
    else
        wait_for_command();
    run_held_command();
}

void game_loop() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    easy_mode = 0;
    new_game();
    last_clock_ms = get_time_ms();
    for (;;) play_turn();
}
