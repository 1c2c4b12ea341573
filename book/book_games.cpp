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

// Reads a token that starts with `first` up to the next white space or one
// of `stops`, which is left unread: a line end there may matter to what
// follows. A token too long for the buffer is read to its end and left
// empty: it is no move.
TokenEnd read_token(std::FILE* input, int first, char* token, const char* stops = "") {
    int32_t length = 0;
    bool too_long = false;
    int c = first;
    while (c != EOF && !is_space(c) && (c == '\0' || std::strchr(stops, c) == nullptr)) {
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

// A tag that gives a game a start of its own: a FEN tag, or SetUp "1". Its
// "[" has been read; any other tag, and a line end, are left to the caller.
void read_set_up_tag(std::FILE* input) {
    constexpr int32_t NAME_SIZE = 8;
    int c = std::fgetc(input);
    if (c != 'S' && c != 'F') {
        if (c != EOF) std::ungetc(c, input);
        return;
    }
    char name[NAME_SIZE];
    int32_t length = 0;
    while (c != EOF && std::isalpha(c) != 0 && length < NAME_SIZE - 1) {
        name[length++] = static_cast<char>(c);
        c = std::fgetc(input);
    }
    name[length] = '\0';
    while (c == ' ' || c == '\t') c = std::fgetc(input);
    if (c == '"') {
        c = std::fgetc(input);
        if (std::strcmp(name, "FEN") == 0 || (std::strcmp(name, "SetUp") == 0 && c == '1')) pgn_set_up_game = 1;
    }
    if (c != EOF) std::ungetc(c, input);
}

// Characters that end a move written without a blank before them.
constexpr const char* PGN_TOKEN_STOPS = "{();$";

// Skips a variation and those inside it. No variation holds a "[", which
// begins the next game's tags: an unclosed one ends its game there.
bool skip_variation(std::FILE* input) {
    for (int32_t depth = 1; depth > 0;) {
        const int c = std::fgetc(input);
        if (c == EOF) return false;
        if (c == '[') {
            std::ungetc(c, input);
            return false;
        }
        if (c == '{' && !skip_past(input, '}')) return false;
        if (c == ';' && !skip_past(input, '\n')) return false;
        if (c == '(') ++depth;
        if (c == ')') --depth;
    }
    return true;
}

// The move after a move number glued to it ("1.e4", "1...e5"); a token of
// a number or dots alone gives the empty text. Castling written with zeros
// and the results begin with digits too, but no dot follows them.
const char* past_move_number(const char* token) {
    const char* p = token;
    while (is_digit(static_cast<unsigned char>(*p))) ++p;
    if (*p != '.' && (p == token || *p != '\0')) return token;
    while (*p == '.') ++p;
    return p;
}

// The next move of a game, past move numbers, comments, variations, glyphs
// and the "e.p." after an en-passant capture; nullptr where the game's
// moves end, at the next game's tags or the end of the input.
const char* next_pgn_move(std::FILE* input, char* token) {
    for (;;) {
        int c = skip_space(input);
        if (c == EOF) return nullptr;
        if (c == '[') {
            std::ungetc(c, input);
            return nullptr;
        }
        if (c == '{' || c == ';') {
            if (!skip_past(input, c == '{' ? '}' : '\n')) return nullptr;
            continue;
        }
        if (c == '(') {
            if (!skip_variation(input)) return nullptr;
            continue;
        }
        if (c == '$') {
            do c = std::fgetc(input);
            while (is_digit(c));
            if (c != EOF) std::ungetc(c, input);
            continue;
        }
        read_token(input, c, token, PGN_TOKEN_STOPS);
        const char* move = past_move_number(token);
        if ((move != token && *move == '\0') || std::strcmp(move, "e.p.") == 0) continue;
        return move;
    }
}

}  // namespace

// Tags that set up a position count while no blank line comes between
// them and the result: a blank line ends a game's tags, or its moves.
int32_t read_pgn_result(std::FILE* input) {
    white_result_weight = 0;
    black_result_weight = 0;
    pgn_set_up_game = 0;
    bool blank = true;
    int c;
    for (;;) {
        c = std::fgetc(input);
        if (c == EOF) return 0;
        if (c == '\n') {
            if (blank) pgn_set_up_game = 0;
            blank = true;
            continue;
        }
        if (!is_space(c)) blank = false;
        if (c == '[') read_set_up_tag(input);
        if (c != 'R') continue;
        char tag[5];
        int32_t length = 0;
        while (length < 5) {
            c = std::fgetc(input);
            if (c == EOF) return 0;
            if (c == '\n') {
                blank = true;
                break;
            }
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
    blank = line_ended;
    for (c = std::fgetc(input); c != EOF; c = std::fgetc(input)) {
        if (c == '\n') {
            if (blank) return 1;
            blank = true;
        } else if (!is_space(c)) {
            blank = false;
            if (c == '[') read_set_up_tag(input);
        }
    }
    return 0;
}

// A game from a set-up position is left out: its moves were never played
// in the positions that reading them from the initial one would give.
void read_pgn_game(std::FILE* input) {
    if (pgn_set_up_game) {
        ++book_set_up_games;
        return;
    }
    char token[BOOK_TOKEN_SIZE];
    set_position_from_fen(START_POSITION_FEN);
    while (game_ply < BOOK_MAX_PLIES) {
        const char* move = next_pgn_move(input, token);
        if (move == nullptr || !add_book_move(move)) return;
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
