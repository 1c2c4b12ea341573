// The UCI front end: its command loop and handler, and the commands that
// need more than a line of it.
#pragma once

#include <cstdint>

enum UciCommand : int32_t {
    UCI_NONE,
    UCI_QUIT,
    UCI_DEBUG_ON,
    UCI_DEBUG_OFF,
    UCI_ISREADY,
    UCI_POSITION,
    UCI_NEWGAME,
    UCI_SHOWPOS,
    UCI_GO,
    UCI_SETOPTION,
};

// Work buffers of "position": a FEN text of at most 123 characters and a
// move token of at most 14 with the blank that ends it.
inline constexpr int32_t UCI_FEN_SIZE = 124;
inline constexpr int32_t UCI_TOKEN_SIZE = 16;

// The UCI front end, which serves the rest of the run. It reads through
// read_input_line, which may already hold lines that arrived with "uci".
[[noreturn]] void uci_loop();

// The first command word that the line begins with, compared with case.
int32_t find_uci_command(const char* line);

// Reads one line (a held one first) and runs it.
void uci_read_and_handle();
// Runs one line; only "quit" does not return.
void uci_handle_command(const char* line);
// What a line read while a search runs does: "stop" and "ponderhit" act on
// the search, what the search stands on waits for its end, the rest runs.
void uci_handle_line_in_search(const char* line);

// The "id" and "option" lines and "uciok".
void uci_print_identity();

// "position startpos|fen ... [moves ...]".
void uci_set_position(const char* line);

// "go": both clocks of the current record from the line, then the search
// and its "bestmove" line.
void uci_go(const char* line);
// The clock words of a "go" line written into the current record, and the
// flags of the search it asks for.
void uci_read_go_words(const char* line);
// The "bestmove" line after a search of the current position.
void uci_print_best_move();

// "setoption name ...".
void uci_set_option(const char* line);
// Whether a "setoption" line sets the hash size, which replaces the table.
int32_t uci_option_replaces_table(const char* line);
