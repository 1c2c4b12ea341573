#include "frontend/xboard.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "board/board.h"
#include "board/keys.h"
#include "board/make.h"
#include "board/move_text.h"
#include "book/book.h"
#include "eval/eval.h"
#include "frontend/bench.h"
#include "frontend/clock.h"
#include "frontend/game_setup.h"
#include "frontend/identity.h"
#include "frontend/input.h"
#include "frontend/keywords.h"
#include "frontend/move_reader.h"
#include "frontend/number_text.h"
#include "frontend/protocol_state.h"
#include "frontend/reply.h"
#include "frontend/settings_table.h"
#include "frontend/uci.h"
#include "platform/wall_clock.h"
#include "release043/release043.h"
#include "search/control.h"
#include "search/output.h"
#include "search/time.h"
#include "search/tt.h"
#include "settings.h"

namespace {

// First match wins, so the order is part of the protocol. A command's
// argument starts one blank after its keyword. No keyword may begin with a
// file letter and a digit: such a line is a bare move.
constexpr Keyword<CommandId> keywords[] = {
    {"uci", CMD_UCI},
    {"xboard", CMD_XBOARD},
    {"ics", CMD_ICS},
    {"protover", CMD_PROTOVER},
    {"create-book", CMD_CREATE_BOOK, kHasBook},
    {"create-tbook", CMD_CREATE_TBOOK, kHasBook},
    {"rejected", CMD_REJECTED},
    {"accepted", CMD_ACCEPTED},
    {"diagram", CMD_DIAGRAM},
    {"eval", CMD_EVAL},
    {"bench", CMD_BENCH},
    {"new", CMD_NEW},
    {"post", CMD_POST},
    // Told by its first four letters: the short "nopo" that has always
    // switched the thinking lines off still does.
    {.text = "nopost", .id = CMD_NOPOST, .compared = 4},
    {"quit", CMD_QUIT},
    {"random", CMD_RANDOM},
    {"force", CMD_FORCE},
    {"analyze", CMD_ANALYZE},
    // GUIs leave analysis with "exit"; without it the engine would analyse
    // on and never play again.
    {"exit", CMD_EXIT},
    {".", CMD_STATUS},
    // Move now: a search ends on it; one that arrives just after the move
    // has been sent finds nothing to stop and is no error.
    {"?", CMD_MOVE_NOW},
    {"bk", CMD_BK, kHasBook},
    {"easy", CMD_EASY},
    {"hard", CMD_HARD},
    {"go", CMD_GO},
    {"time", CMD_TIME},
    {"otim", CMD_OTIM},
    {"level", CMD_LEVEL},
    {"st", CMD_ST},
    {"undo", CMD_UNDO},
    {"remove", CMD_REMOVE},
    {"usermove", CMD_USERMOVE},
    {"ping", CMD_PING},
    {"draw", CMD_DRAW},
    {"result", CMD_RESULT},
    {"computer", CMD_COMPUTER},
    {"setboard", CMD_SETBOARD},
    {"hint", CMD_HINT},
    {"variant", CMD_VARIANT},
    {"mirror", CMD_MIRROR, kRelease043},
    {"white", CMD_WHITE, kRelease043},
    {"black", CMD_BLACK, kRelease043},
};

// A decimal integer that fits 32 bits; p moves past it.
bool read_number(const char*& p, int64_t& value) {
    return read_decimal(p, value) && value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

// A time in milliseconds from a count of units; false unless it is a time
// the clocks can hold.
bool to_milliseconds(int64_t count, int64_t unit_ms, int32_t& ms) {
    if (count < 0 || count > std::numeric_limits<int32_t>::max() / unit_ms) return false;
    ms = static_cast<int32_t>(count * unit_ms);
    return true;
}

int32_t engine_colour() { return engine_white == 1 ? WHITE : BLACK; }

// Records from 0 up to the one after the current position: the ones whose
// clocks the clock commands write.
int32_t last_clock_record() { return std::min(game_ply + 1, POSITION_STACK_SIZE - 1); }

// "time" and "otim": the remaining time of one colour in every record up to
// the one after the current position. A GUI sends a negative time once the
// engine has overstepped: no time is left, and the engine moves at once.
void set_remaining_time(const char* line, int32_t colour) {
    const char* p = text_after(line, 5);
    int64_t centiseconds = 0;
    if (!read_decimal(p, centiseconds) || centiseconds > std::numeric_limits<int32_t>::max() / 10) return;
    const int32_t ms = clamp_to_int32(centiseconds * 10, std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max());
    for (int32_t r = 0; r <= last_clock_record(); ++r) position_stack[r].clock[colour].time_ms = ms;
}

// "time" always sets the engine's clock and "otim" the opponent's, whatever
// colour the engine plays, so a clock stays with its player when the engine
// changes colour.
void set_engine_colour(int32_t colour) {
    if (colour != engine_colour())
        for (int32_t r = 0; r <= last_clock_record(); ++r)
            std::swap(position_stack[r].clock[WHITE], position_stack[r].clock[BLACK]);
    engine_white = colour == WHITE ? 1 : 0;
    engine_black = 1 - engine_white;
}

// A new time control applies to the game in progress: every record of the
// game gets both clocks afresh.
void apply_time_control() {
    const int32_t last = std::min(game_ply, MAX_GAME_PLIES - 1);
    for (int32_t r = 0; r <= last; ++r) {
        position_stack[r].clock[WHITE] = default_time_control;
        position_stack[r].clock[BLACK] = default_time_control;
    }
}

// Seconds, whole or decimal as GUIs send them, to the millisecond; false
// unless the clocks can hold them.
bool read_seconds(const char*& p, int32_t& ms) {
    while (*p == ' ' || *p == '\t') ++p;
    int64_t value = 0;
    if (!read_seconds_ms(p, value) || value > std::numeric_limits<int32_t>::max()) return false;
    ms = static_cast<int32_t>(value);
    return true;
}

// "level moves minutes[:seconds] increment", the increment in seconds. A
// control that cannot be read whole, or does not fit the clocks, leaves the
// one in force.
void set_level(const char* line) {
    const char* arg = text_after(line, 6);
    const char* p = arg;
    int64_t moves = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
    int32_t increment_ms = 0;
    if (!read_number(p, moves) || !read_number(p, minutes)) return;
    if (has_colon(arg)) {
        if (*p != ':') return;
        ++p;
        if (!read_number(p, seconds)) return;
    }
    if (!read_seconds(p, increment_ms)) return;
    // Moves count twice as plies in the time allocation.
    if (moves < 0 || moves > std::numeric_limits<int32_t>::max() / 2 || minutes < 0 || seconds < 0) return;
    int32_t time_ms = 0;
    if (!to_milliseconds(minutes * 60 + seconds, 1000, time_ms)) return;
    TimeControl& tc = default_time_control;
    tc.moves = static_cast<int32_t>(moves);
    tc.time_ms = time_ms;
    tc.increment_ms = increment_ms;
    // Without a number of moves the control is time plus increment; a
    // moves-per-control clock with no moves would divide by zero.
    tc.mode = moves != 0 ? TC_MOVES_PER_CONTROL : TC_TIME_INCREMENT;
    apply_time_control();
}

void set_fixed_time(const char* line) {
    const char* p = text_after(line, 3);
    int32_t ms = 0;
    if (!read_seconds(p, ms)) return;
    default_time_control.mode = TC_FIXED_TIME;
    default_time_control.time_ms = ms;
    apply_time_control();
}

void print_features() {
    if constexpr (!kRelease043) std::printf("feature done=0\n");
    std::printf("feature ping=1\n");
    std::printf("feature setboard=1\n");
    std::printf("feature san=0\n");
    std::printf("feature usermove=1\n");
    std::printf("feature time=1\n");
    std::printf("feature sigint=0\n");
    std::printf("feature sigterm=0\n");
    std::printf("feature reuse=1\n");
    std::printf("feature analyze=1\n");
    std::printf("feature ics=1\n");
    if constexpr (!kRelease043) std::printf("feature colors=0\n");
    std::printf("feature variants=\"%s\"\n", PLAYED_VARIANTS);
    std::printf("feature myname=\"%s %s\"\n", ENGINE_NAME, ENGINE_VERSION);
    std::printf("feature done=1\n");
}

void set_ics(const char* line) {
    if (std::strlen(line) > 4 && line[4] != '-') {
        ics_mode = 1;
        std::printf("tellics set 1 %s version %s\n", ENGINE_NAME, ENGINE_VERSION);
    } else {
        ics_mode = 0;
    }
}

void enter_uci() {
    uci_debug = 0;
    uci_mode = 1;
    use_own_book = ownbook_default != 0 ? 1 : 0;
    hash_mb = UCI_HASH_MB;
    tt_allocate();
    resign_enabled = 0;
    uci_loop();
}

// Only moves made since the last set-up can be taken back; a command that
// asks for more is ignored. Taking moves back also takes back the end of a
// game: the game goes on from the earlier position.
bool take_back(int32_t half_moves) {
    if (position_refused || game_ply < half_moves) return false;
    for (int32_t i = 0; i < half_moves; ++i) unmake_move(position_stack[game_ply - 1].move_played);
    search_ply = 0;
    book_miss_count = 0;
    game_over = 0;
    return true;
}

// The start of a move in coordinate text: from and to square, a1 to h8.
bool is_bare_move(const char* line) {
    const auto file = [](char c) { return c >= 'a' && c <= 'h'; };
    const auto rank = [](char c) { return c >= '1' && c <= '8'; };
    return file(line[0]) && rank(line[1]) && file(line[2]) && rank(line[3]);
}

bool is_blank_line(const char* line) { return line[std::strspn(line, " \t\r\n")] == '\0'; }

// Without a position of the GUI's there is nothing to search or to move in.
bool refuse_without_position(const char* line) {
    if (!position_refused) return false;
    print_with_argument("Error (illegal position): ", line);
    return true;
}

void receive_move(const char* text) {
    if (position_refused) {
        print_with_argument("Illegal move (illegal position): ", text);
        return;
    }
    if (!parse_move(text)) {
        print_with_argument("Illegal move: ", text);
        return;
    }
    if (command_in_search == 1 && ponder_state == PONDER_ACTIVE) {
        if (user_move.from == predicted_move.from && user_move.to == predicted_move.to &&
            user_move.promotion == predicted_move.promotion) {
            std::printf("Correct move predicted!\n");
            ponder_state = PONDER_HIT;
            // The move is the opponent's, and so is its increment: the
            // engine's clock stays as the GUI last set it.
            const int64_t now = get_time_ms();
            charge_clock_for_side(1 - root_side(), engine_active == 0 && game_plies() > 1 ? now - last_clock_ms : 0);
            last_clock_ms = now;
            // From now on the search is the engine's own, on the clock the
            // move came with: the one it began with may be long out of date.
            set_time_budget_at_root();
        } else {
            std::printf("Failed to predict move.\n");
            abort_search = 1;
            ponder_state = PONDER_NONE;
        }
        return;
    }
    if (command_in_search == 1 && analyze_mode == 1) {
        // The game loop makes the move once the analysis has stopped.
        charge_clock_for_side(root_side(), 0);
        abort_search = 1;
        return;
    }
    // Outside a search a move is always the game's next move, whatever a
    // ponder state left over from an earlier search says.
    make_game_move(user_move);
    std::printf("made move %s\n", text);
    charge_move_time();
    engine_active = force_mode == 0 ? 1 : 0;
}

// The GUI's result ends the game whatever the position says: a search stops
// and sends no move. Its line answers a "go" in the finished game.
void receive_result(const char* line) {
    const char* text = text_after(line, 7);
    std::snprintf(result_line, sizeof result_line, "%.*s", static_cast<int>(std::strcspn(text, "\r\n")), text);
    result_status = RESULT_RECEIVED;
    game_over = 1;
    if (command_in_search == 1) abort_search = 1;
}

void set_board(const char* line) {
    // Text that cannot be read has had its error line; a position that no
    // game can reach is told to the user, whom the GUI shows it.
    if (set_up_game(text_after(line, 9)) == FEN_IMPOSSIBLE) std::printf("tellusererror Illegal position\n");
    engine_active = 0;
    force_mode = 1;
    ponder_state = PONDER_NONE;
    game_over = 0;
    engine_white = side_to_move == WHITE ? 1 : 0;
    engine_black = 1 - engine_white;
}

// A GUI that starts a variant this program does not play must learn it at
// once, or the game is lost on the first move that differs.
void choose_variant(const char* line) {
    const char* name = text_after(line, 8);
    const std::string_view wanted{name, std::strcspn(name, "\r\n")};
    std::string_view played = PLAYED_VARIANTS;
    for (;;) {
        const size_t comma = played.find(',');
        if (played.substr(0, comma) == wanted) return;
        if (comma == std::string_view::npos) break;
        played.remove_prefix(comma + 1);
    }
    std::printf("Error (unsupported variant): %.*s\n", static_cast<int>(std::strcspn(line, "\r\n")), line);
}

void print_hint() {
    if (predicted_move.from != 0) std::printf("Hint: ");
    print_move(predicted_move);
    std::printf("\n");
}

// Release 0.4.3's "white" and "black". A record's side-relative fields
// belong to its side to move, so a changed side starts a new record 0 from
// the current one rather than flipping side_to_move under it.
void set_side_to_move(int32_t side) {
    if (side != side_to_move) {
        PositionRecord r = current_record();
        std::swap(r.material[0], r.material[1]);
        std::swap(r.pawns[0], r.pawns[1]);
        std::swap(r.men[0], r.men[1]);
        std::swap(r.pst_sum[0], r.pst_sum[1]);
        std::swap(r.enemy_threat_sq, r.own_threat_sq);
        std::swap(r.enemy_threat_val, r.own_threat_val);
        r.hash_key ^= zobrist_side;
        r.ep_square = 0;
        position_stack[0] = r;
        game_ply = 0;
        dropped_plies = 0;
        search_ply = 0;
        side_to_move = side;
    }
    set_engine_colour(1 - side);
    engine_active = 0;
}

}  // namespace

int32_t has_colon(const char* text) { return std::strchr(text, ':') != nullptr ? 1 : 0; }

void xboard_read_and_handle() {
    static std::string line;
    read_input_line(line, 1);
    xboard_handle_command(line.c_str());
}

int32_t find_command(const char* line) {
    const Keyword<CommandId>* k = find_keyword<LetterCase::EXACT>(keywords, line);
    if (k != nullptr) return k->id;
    return is_bare_move(line) ? CMD_BARE_MOVE : CMD_NONE;
}

void xboard_handle_command(const char* line) {
    switch (find_command(line)) {
        case CMD_UCI: enter_uci(); break;
        case CMD_XBOARD: xboard_mode = 1; break;
        case CMD_ICS: set_ics(line); break;
        case CMD_PROTOVER: print_features(); break;
        case CMD_CREATE_BOOK:
            if constexpr (kHasBook) {
                std::exit(create_book(text_after(line, 12), 0) ? 0 : 1);
            }
            break;
        case CMD_CREATE_TBOOK:
            if constexpr (kHasBook) {
                std::exit(create_book(text_after(line, 13), 1) ? 0 : 1);
            }
            break;
        case CMD_DIAGRAM: print_board(); break;
        case CMD_EVAL: std::printf("Score: %d\n", evaluate()); break;
        case CMD_BENCH:
            run_benchmark();
            // The benchmark position is no game of the GUI's: as after
            // "setboard", the engine waits for "go" before it plays there.
            force_mode = 1;
            engine_active = 0;
            break;
        case CMD_NEW: new_game(); break;
        case CMD_POST: post_mode = 1; break;
        case CMD_NOPOST: post_mode = 0; break;
        case CMD_QUIT:
            if constexpr (kHasBook) close_books();
            std::exit(0);
        case CMD_FORCE:
            force_mode = 1;
            engine_active = 0;
            ponder_state = PONDER_NONE;
            book_miss_count = 0;
            break;
        case CMD_ANALYZE:
            // Analysis waits for a position it can search; the mode stays so
            // that the next good set-up is analysed.
            refuse_without_position(line);
            analyze_mode = 1;
            use_own_book = 0;
            engine_active = 0;
            ponder_state = PONDER_NONE;
            book_miss_count = 0;
            break;
        case CMD_EXIT: analyze_mode = 0; break;
        case CMD_STATUS:
            if (analyze_mode == 1) print_stat01();
            break;
        case CMD_BK:
            if constexpr (kHasBook) {
                std::printf(" ");
                print_book_moves();
                std::printf("\n");
            }
            break;
        case CMD_EASY: easy_mode = 1; break;
        case CMD_HARD: easy_mode = 0; break;
        case CMD_GO:
            if (refuse_without_position(line)) break;
            force_mode = 0;
            engine_active = 1;
            set_engine_colour(side_to_move);
            // A finished game has no move to play: the GUI gets its result.
            if (game_over == 1 && result_line[0] != '\0') std::printf("%s\n", result_line);
            break;
        case CMD_TIME: set_remaining_time(line, engine_colour()); break;
        case CMD_OTIM: set_remaining_time(line, 1 - engine_colour()); break;
        case CMD_LEVEL: set_level(line); break;
        case CMD_ST: set_fixed_time(line); break;
        case CMD_UNDO: take_back(1); break;
        case CMD_REMOVE:
            if (take_back(2)) ponder_state = PONDER_NONE;
            break;
        case CMD_USERMOVE: receive_move(text_after(line, 9)); break;
        case CMD_BARE_MOVE: receive_move(line); break;
        case CMD_PING: print_with_argument("pong ", text_after(line, 5)); break;
        case CMD_RESULT: receive_result(line); break;
        case CMD_COMPUTER:
            if (ics_mode == 1) ics_computer = 1;
            break;
        case CMD_SETBOARD: set_board(line); break;
        case CMD_HINT: print_hint(); break;
        case CMD_VARIANT: choose_variant(line); break;
        case CMD_MIRROR:
            // The mirrored position is a set-up of its own, clocks and all.
            if constexpr (kRelease043) {
                mirror_position();
                start_clocks();
            }
            break;
        case CMD_WHITE: set_side_to_move(WHITE); break;
        case CMD_BLACK: set_side_to_move(BLACK); break;
        case CMD_NONE:
            // A person at a terminal and a GUI both learn that the line did nothing.
            if (!is_blank_line(line)) print_with_argument("Error (unknown command): ", line);
            break;
        case CMD_MOVE_NOW:
        case CMD_REJECTED:
        case CMD_ACCEPTED:
        case CMD_RANDOM:
        case CMD_DRAW:
            break;
    }
}
