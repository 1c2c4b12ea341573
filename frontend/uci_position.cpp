#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "board/fen.h"
#include "board/make.h"
#include "frontend/game_setup.h"
#include "frontend/keywords.h"
#include "frontend/move_reader.h"
#include "frontend/protocol_state.h"
#include "frontend/uci.h"

namespace {

// Each word sits at a fixed place: right after "position" and one blank,
// after "position startpos" and one blank, after "position fen" and one blank.
constexpr size_t WORD_OFFSET = 9;
constexpr size_t STARTPOS_MOVES_OFFSET = 18;
constexpr size_t STARTPOS_MOVES_MIN_LENGTH = 21;
constexpr size_t FEN_OFFSET = 13;

// White space between the moves; the line end ends the list instead.
bool separates_moves(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool ends_list(char c) { return c == '\0' || c == '\n'; }

// The moves after a refused one belong to a game the engine does not have,
// so no position of it stands: "go" answers without a move.
void refuse_move() {
    std::printf("Engine received illegal move!\n");
    position_refused = true;
}

// The FEN text runs to the "m" of "moves" or the end of the line. Returns
// where it ended, or nullptr when it could not be set up: the moves after
// it belong to that position and are not played on another.
const char* set_fen(const char* text) {
    const char* end = text;
    while (!ends_list(*end) && *end != 'm') ++end;
    char fen[UCI_FEN_SIZE];
    const size_t n = std::min(static_cast<size_t>(end - text), static_cast<size_t>(UCI_FEN_SIZE - 1));
    std::memcpy(fen, text, n);
    fen[n] = '\0';
    const FenResult result = set_up_game(fen);
    if (result == FEN_IMPOSSIBLE) std::printf("info string Illegal position\n");
    return result == FEN_OK ? end : nullptr;
}

// Only the first characters of a token count, so a longer one is cut; the
// blank after it ends the move text.
const char* copy_token(const char* p, char* token) {
    size_t n = 0;
    for (; !ends_list(*p) && !separates_moves(*p); ++p)
        if (n < UCI_TOKEN_SIZE - 2) token[n++] = *p;
    token[n++] = ' ';
    token[n] = '\0';
    return p;
}

// The first move that cannot be played ends the list; the moves before it
// stay made.
void play_moves(const char* p) {
    char token[UCI_TOKEN_SIZE];
    for (;;) {
        while (separates_moves(*p)) ++p;
        if (ends_list(*p)) return;
        p = copy_token(p, token);
        collect_legal_moves();
        if (parse_move(token) == 0) {
            refuse_move();
            return;
        }
        make_game_move(user_move);
    }
}

}  // namespace

void uci_set_position(const char* line) {
    const char* word = text_after(line, WORD_OFFSET);
    const char* moves = nullptr;
    if (std::strncmp(word, "startpos", 8) == 0) {
        set_up_game(START_POSITION_FEN);
        if (std::strlen(line) >= STARTPOS_MOVES_MIN_LENGTH) moves = line + STARTPOS_MOVES_OFFSET;
    } else if (std::strncmp(word, "fen", 3) == 0) {
        moves = set_fen(text_after(line, FEN_OFFSET));
    } else {
        // Neither the start position nor a FEN: the GUI's position is unknown.
        position_refused = true;
        return;
    }
    if (moves != nullptr && std::strncmp(moves, "moves", 5) == 0) play_moves(moves + 5);
}
