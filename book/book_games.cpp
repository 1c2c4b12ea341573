#include <cctype>
#include <cstring>

#include "board/board.h"
#include "board/fen.h"
#include "board/move_text.h"
#include "book/book.h"

namespace {

bool is_space(int c) { return c != EOF && std::isspace(c) != 0; }
bool is_digit(int c) { return c != EOF && std::isdigit(c) != 0; }

// Skips up to and including `close`; false at the end of the input.
bool skip_past(std::FILE* input, int close) {
    for (int c = std::fgetc(input); c != EOF; c = std::fgetc(input))
        if (c == close) return true;
    return false;
}

int skip_space(std::FILE* input) {
    int c = std::fgetc(input);
    while (is_space(c)) c = std::fgetc(input);
    return c;
}

// Skips white space, move numbers and their dots, and comments in braces;
// returns the first character of what follows, or EOF.
int skip_to_token(std::FILE* input) {
    for (;;) {
        const int c = std::fgetc(input);
        if (is_space(c) || is_digit(c) || c == '.') continue;
        if (c != '{') return c;
        if (!skip_past(input, '}')) return EOF;
    }
}

enum TokenEnd { TOKEN_AT_SPACE, TOKEN_AT_END };

// Reads a token that starts with `first` up to the next white space, which
// is left unread: a line end there may matter to what follows. A token too
// long for the buffer is read to its end and left empty: it is no move.
TokenEnd read_token(std::FILE* input, int first, char* token) {
    int32_t length = 0;
    bool too_long = false;
    int c = first;
    while (c != EOF && !is_space(c)) {
        if (length < BOOK_TOKEN_SIZE - 1)
            token[length++] = static_cast<char>(c);
        else
            too_long = true;
        c = std::fgetc(input);
    }
    token[too_long ? 0 : length] = '\0';
    if (c == EOF) return TOKEN_AT_END;
    std::ungetc(c, input);
    return TOKEN_AT_SPACE;
}

// The weight of an annotated move, from the run of '!' and '?' that ends it.
int32_t annotation_weight(const char* token) {
    const size_t length = std::strlen(token);
    size_t run = 0;
    while (run < length && (token[length - 1 - run] == '!' || token[length - 1 - run] == '?')) ++run;
    if (length > 0 && token[length - 1] == '?') return annotation_weights[3];
    if (run >= 2 && token[length - 1] == '!' && token[length - 2] == '!') return annotation_weights[0];
    if (run == 1) return annotation_weights[1];
    return annotation_weights[2];
}

// A line that ended before its "*" is skipped to it: every move of it holds
// digits, which would otherwise start false lines from the initial position.
// A text line that begins with the move number 1 begins the next line even
// so, or a broken line that lost its "*" would take good lines with it; true
// when that happened, the "1" read and the dot next.
bool skip_rest_of_line(std::FILE* input) {
    bool at_line_start = false;
    for (int c = std::fgetc(input); c != EOF && c != '*'; c = std::fgetc(input)) {
        if (c == '{' && !skip_past(input, '}')) return false;
        if (c == '\n' || c == '\r') {
            at_line_start = true;
        } else if (c != ' ' && c != '\t') {
            if (at_line_start && c == '1') {
                const int next = std::fgetc(input);
                std::ungetc(next, input);
                if (next == '.') return true;
            }
            at_line_start = false;
        }
    }
    return false;
}

enum LineEnd { LINE_DONE, LINE_BROKEN };

LineEnd read_line_moves(std::FILE* input) {
    char token[BOOK_TOKEN_SIZE];
    set_position_from_fen(START_POSITION_FEN);
    while (game_ply < BOOK_MAX_PLIES) {
        int c;
        do {
            c = std::fgetc(input);
            if (c == '{' && !skip_past(input, '}')) c = EOF;
            if (c == '*') return LINE_DONE;
        } while (c != EOF && c != '.');
        if (c == EOF) return LINE_DONE;

        c = skip_space(input);
        if (c == '*' || c == EOF) return LINE_DONE;
        read_token(input, c, token);
        // A "*" glued to White's move still ends the line: read on, the
        // next line's moves would be taken as this one's.
        const bool white_ends_line = std::strchr(token, '*') != nullptr;
        if (!add_tbook_move(token)) return white_ends_line ? LINE_DONE : LINE_BROKEN;
        if (white_ends_line) return LINE_DONE;

        c = skip_to_token(input);
        if (c == '*' || c == EOF) return LINE_DONE;
        const TokenEnd end = read_token(input, c, token);
        if (std::strchr(token, '*') != nullptr) return LINE_DONE;
        if (!add_tbook_move(token)) return LINE_BROKEN;
        if (end == TOKEN_AT_END) return LINE_DONE;
    }
    return LINE_BROKEN;
}

}  // namespace

int32_t read_pgn_result(std::FILE* input) {
    white_result_weight = 0;
    black_result_weight = 0;
    int c;
    for (;;) {
        do {
            c = std::fgetc(input);
            if (c == EOF) return 0;
        } while (c != 'R');
        char tag[5];
        int32_t length = 0;
        while (length < 5) {
            c = std::fgetc(input);
            if (c == EOF) return 0;
            if (c == '\n') break;
            tag[length++] = static_cast<char>(c);
        }
        if (length == 5 && std::memcmp(tag, "esult", 5) == 0) break;
    }

    // The blanks, then the opening quote, then the result itself.
    do c = std::fgetc(input);
    while (c == ' ' || c == '\t');
    bool line_ended = c == '\n';
    if (c == EOF) return 0;
    char result[3];
    for (char& r : result) {
        c = std::fgetc(input);
        if (c == EOF) return 0;
        if (c == '\n') line_ended = true;
        r = static_cast<char>(c);
    }
    if (std::memcmp(result, "1-0", 3) == 0) {
        white_result_weight = result_weights[0];
        black_result_weight = result_weights[2];
    } else if (std::memcmp(result, "0-1", 3) == 0) {
        white_result_weight = result_weights[2];
        black_result_weight = result_weights[0];
    } else if (std::memcmp(result, "1/2", 3) == 0) {
        white_result_weight = result_weights[1];
        black_result_weight = result_weights[1];
    } else {
        white_result_weight = result_weights[3];
        black_result_weight = result_weights[3];
    }

    // The tag section ends with the first line that holds only white space.
    if (!line_ended && !skip_past(input, '\n')) return 0;
    bool blank = true;
    for (c = std::fgetc(input); c != EOF; c = std::fgetc(input)) {
        if (c == '\n') {
            if (blank) return 1;
            blank = true;
        } else if (!is_space(c)) {
            blank = false;
        }
    }
    return 0;
}

void read_pgn_game(std::FILE* input) {
    char token[BOOK_TOKEN_SIZE];
    set_position_from_fen(START_POSITION_FEN);
    while (game_ply < BOOK_MAX_PLIES) {
        // Up to the dot of the next move number. A "[" is the next game's
        // tags: a game without further moves ends there instead of taking
        // the next game's moves as its own.
        int c;
        do {
            c = std::fgetc(input);
            if (c == '{' && !skip_past(input, '}')) return;
            if (c == '[') return;
        } while (c != EOF && c != '.');
        if (c == EOF) return;

        c = skip_space(input);
        if (c == EOF) return;
        read_token(input, c, token);
        if (!add_book_move(token)) return;

        c = skip_to_token(input);
        if (c == '[' || c == EOF) return;
        const TokenEnd end = read_token(input, c, token);
        if (!add_book_move(token) || end == TOKEN_AT_END) return;
    }
}

int32_t skip_to_move_number(std::FILE* input) {
    for (int c = std::fgetc(input); c != EOF; c = std::fgetc(input)) {
        if (c == '{' && !skip_past(input, '}')) return 0;
        if (c == '[' && !skip_past(input, ']')) return 0;
        if (is_digit(c)) {
            std::ungetc(c, input);
            return 1;
        }
    }
    return 0;
}

int32_t read_tbook_line(std::FILE* input) {
    int32_t lines = 1;
    while (read_line_moves(input) == LINE_BROKEN && skip_rest_of_line(input)) ++lines;
    return lines;
}

// An empty token (one too long, or a NUL byte) is no move; the SAN reader
// would complain about it.
int32_t add_book_move(const char* token) {
    if (token[0] == '\0' || !play_san_move(token) || book_build_failed) return 0;
    add_book_entry(side_to_move == BLACK ? white_result_weight : black_result_weight);
    return 1;
}

int32_t add_tbook_move(const char* token) {
    if (token[0] == '\0' || !play_san_move(token) || book_build_failed) return 0;
    add_book_entry(annotation_weight(token));
    return 1;
}
