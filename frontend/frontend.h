// Front ends: protocol state shared by the xboard and UCI front ends, the
// game loop and the search, and the start-up of the program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "board/board.h"
#include "variant.h"

inline constexpr const char* ENGINE_NAME = kChess960 ? "Veltrun FRC" : "Veltrun";
inline constexpr const char* ENGINE_VERSION = kRelease043 ? "0.4.3" : "0.4.8";
// The xboard variants the program plays, as its "feature variants" names them.
inline constexpr const char* PLAYED_VARIANTS = kChess960 ? "normal,fischerandom" : "normal";

// Protocol state; all flags hold 0 or 1.
inline int32_t xboard_mode;
inline int32_t uci_mode;
inline int32_t ics_mode;
inline int32_t ics_computer;
inline int32_t force_mode;
inline int32_t engine_white;
inline int32_t engine_black;
inline int32_t engine_active;
inline int32_t post_mode;
inline int32_t easy_mode;
inline int32_t analyze_mode;
inline int32_t ponder_state;  // 0 none, 1 pondering, 2 ponder hit
inline int32_t use_own_book;
inline int32_t infinite_search;
inline int32_t test_mode;
inline int32_t game_over;
// The result last announced: its game status (STATUS_RESIGNED for a
// resignation), its line without the line end, and the key of the position
// it was announced in.
inline int32_t result_status;
inline char result_line[32];
inline uint64_t result_key;
inline Move predicted_move;
inline int64_t last_clock_ms;
inline int32_t uci_debug;
// Engine moves in a row after which the resign test held.
inline int32_t resign_counter;
// 1 while the input poll runs a command inside a search.
inline int32_t command_in_search;

enum PonderState : int32_t { PONDER_NONE = 0, PONDER_ACTIVE = 1, PONDER_HIT = 2 };

// Pondering, analysis and infinite searches have no move of their own to
// finish: they end only when told. The search and both front ends ask here.
inline bool search_is_endless() { return ponder_state == PONDER_ACTIVE || analyze_mode != 0 || infinite_search != 0; }

// ---------------------------------------------------------------------------
// Input

// Room for one line of a text file (a test suite, veltrun.ini) with its line
// end; a longer line is still read whole, only the text beyond this room is
// dropped.
inline constexpr int32_t INPUT_LINE_SIZE = 16384;

// A line of standard input may be as long as a game of any length needs
// (a UCI "position" line gives every move since the start); only text beyond
// this, far past any such line, is dropped, so that input without line ends
// cannot take all memory.
inline constexpr size_t STDIN_LINE_MAX = size_t{1} << 26;

// Commands that a search must not run inside itself wait here, oldest first,
// until the search has ended. There is no limit: a search reads every line
// that arrives, so a "?", "stop" or "quit" behind any number of held lines
// is still heard.
inline std::deque<std::string> held_commands;
inline size_t held_count() { return held_commands.size(); }

// Takes the next whole line of standard input into line, with its line end
// when it had one; at the end of input the line is "quit". Waits for the line
// when wait is 1; otherwise returns 0 at once when no whole line has arrived
// yet. Every reader of standard input goes through here, so nothing already
// taken from the descriptor is lost.
int32_t read_input_line(std::string& line, int32_t wait);
// Forgets what the reader has taken from standard input and that the input
// had ended, for a reader given a new standard input.
void reset_input_reader();

// Waits for one line and runs it.
void xboard_read_and_handle();

// Looks for input without blocking while a search runs.
void poll_input();

// What a line that arrives during a search does, by the rules of its
// protocol: it runs at once, or waits for the end of the search, and may stop
// the search.
enum class InSearch : int32_t {
    RUN,
    HOLD,
    HOLD_AND_STOP,
    HOLD_AND_STOP_ENDLESS,  // the engine's own search is let finish
    MOVE_NOW,               // stops the search; the line itself is done
};
// Holds the line and stops the search as the rule says; true when instead
// the line is to run at once, by the protocol's own handler.
bool hold_or_stop(InSearch rule, const char* line);

// Puts a line behind the held ones.
void hold_command(const char* line);
// Moves the oldest held command into line; 0 when none is held.
int32_t take_held_command(std::string& line);

// 1 while the benchmark of the command line or a test suite runs: their
// searches leave standard input alone, so its end cannot cut them short and
// lines typed meanwhile wait for the command loop.
inline int32_t batch_run;

// Reads the next line of a text file into line (size characters), with its
// line end; a longer line is still read whole, only the text beyond the room
// is dropped. 0 at the end of the file when nothing was left to read.
int32_t read_file_line(std::FILE* file, char* line, int32_t size);

// ---------------------------------------------------------------------------
// Numbers in command lines

// Magnitudes beyond this read as this: far outside every 32-bit field, so a
// caller can tell a value that does not fit from one that does.
inline constexpr int64_t DECIMAL_LIMIT = int64_t{1} << 40;

// Reads a decimal integer as "%d" does (leading white space, an optional
// sign) and moves p past it; 0 when there are no digits, and then p stays.
int32_t read_decimal(const char*& p, int64_t& value);
// Reads a number of seconds, whole or decimal ("10", "0.1", ".5", "5."), as
// milliseconds, dropping digits below a millisecond, and moves p past it;
// no white space or sign. 0 when there are no digits, and then p stays.
int32_t read_seconds_ms(const char*& p, int64_t& ms);
int32_t clamp_to_int32(int64_t value, int32_t low, int32_t high);

// ---------------------------------------------------------------------------
// xboard commands

enum CommandId : int32_t {
    CMD_NONE,
    CMD_UCI,
    CMD_XBOARD,
    CMD_ICS,
    CMD_PROTOVER,
    CMD_CREATE_BOOK,
    CMD_CREATE_TBOOK,
    CMD_REJECTED,
    CMD_ACCEPTED,
    CMD_DIAGRAM,
    CMD_EVAL,
    CMD_BENCH,
    CMD_NEW,
    CMD_POST,
    CMD_NOPOST,
    CMD_QUIT,
    CMD_RANDOM,
    CMD_FORCE,
    CMD_ANALYZE,
    CMD_EXIT,
    CMD_STATUS,
    CMD_BK,
    CMD_EASY,
    CMD_HARD,
    CMD_GO,
    CMD_TIME,
    CMD_OTIM,
    CMD_LEVEL,
    CMD_ST,
    CMD_UNDO,
    CMD_REMOVE,
    CMD_USERMOVE,
    CMD_PING,
    CMD_DRAW,
    CMD_RESULT,
    CMD_COMPUTER,
    CMD_SETBOARD,
    CMD_HINT,
    CMD_VARIANT,
    CMD_MIRROR,
    CMD_WHITE,
    CMD_BLACK,
};

// The command a line names: the first keyword that the line begins with.
int32_t find_command(const char* line);
void xboard_handle_command(const char* line);
int32_t has_colon(const char* text);
// Prints head and text, a command's argument as received: the text's own line
// end ends the line, and one is added when it has none, so that no answer
// runs into the next.
void print_with_argument(const char* head, const char* text);

// ---------------------------------------------------------------------------
// Clocks

// Milliseconds of a monotonic clock; 64-bit so that no difference can wrap.
int64_t steady_clock_ms();
// The clock that the engine reads: steady_clock_ms unless a test has set
// its own (frontend/seams.h).
int64_t get_time_ms();

// Carries both clocks into the record of the move just made and charges the
// side that made it.
void charge_clock(int64_t elapsed_ms);
// The same for the root record of a running search and the given side.
void charge_clock_for_side(int32_t side, int64_t elapsed_ms);
// charge_clock with the time since the last charge while the clocks run
// (the engine takes part and the game is past its first move), else with 0.
void charge_move_time();

// ---------------------------------------------------------------------------
// Game loop and start-up

void init_engine();
// What a fresh start of the program holds, but for what veltrun.ini would
// set: default settings, protocol and search state, an empty transposition
// table, the new-game position. The tests start from it; the fuzzers give
// the table a size of their own in MB, since clearing one of the default
// size would cost more than most of their runs.
void restart_engine_state();
void restart_engine_state(int32_t table_mb);

// The ICS report of the search that has just ended.
void print_ics_tellall();

// The resign test, made on the position after each engine move: counts the
// moves in a row whose search and static scores call the game lost.
void count_hopeless_move();
// Resigns, and so ends the game, once enough such moves have been counted
// and resigning is on.
void resign_if_hopeless();

// Reads veltrun.ini from the working directory, if there is one.
void read_config();

// The legal move of the current position (at the current search ply) with
// the squares and promotion piece of wanted, if any.
bool find_legal_move(const Move& wanted, Move& found);

[[noreturn]] void game_loop();
void play_turn();

// The UCI front end: uci_loop serves the rest of the run, uci_poll_input is
// the input poll of its searches. Both read through read_input_line, which
// may already hold lines that arrived with "uci".
[[noreturn]] void uci_loop();
void uci_poll_input();

// The benchmark: one fixed position searched for five minutes.
inline constexpr const char* BENCH_FEN = "r5k/ppp2r1p/3p3b/3Pn/1n2PPp/1P2K1P/PBB1N2q/R2Q3R b";
inline constexpr int32_t BENCH_TIME_MS = 300000;
void run_benchmark();
// Searches every position of a file, one FEN or EPD line each, for the given
// seconds; ends the program with status 1 when the time is no positive
// number or the file cannot be opened.
void run_test_suite(const char* file_name, const char* seconds_text);
// The time per move of a test suite in milliseconds, from a decimal number of
// seconds; 0 when the text is no such number or the time is not positive or
// does not fit.
int32_t test_suite_time_ms(const char* seconds_text);
