#include "frontend/uci.h"

#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "board/move_text.h"
#include "frontend/input.h"
#include "frontend/keywords.h"
#include "frontend/protocol_state.h"
#include "frontend/reply.h"
#include "frontend/seams.h"
#include "search/control.h"
#include "search/tt.h"

namespace {

// First match wins. Release 0.4.3 has "showpos" where the later release has
// "ucinewgame".
constexpr Keyword<UciCommand> uci_words[] = {
    {"quit", UCI_QUIT},
    {"debug on", UCI_DEBUG_ON},
    {"debug off", UCI_DEBUG_OFF},
    {"isready", UCI_ISREADY},
    {"position", UCI_POSITION},
    {"ucinewgame", UCI_NEWGAME, !kRelease043},
    {"showpos", UCI_SHOWPOS, kRelease043},
    {"go", UCI_GO},
    {"setoption name", UCI_SETOPTION},
};

void echo_command(const char* line) {
    if (uci_debug == 1) print_with_argument("engine recieved command: ", line);
}

// What would change the position, the table or the kind of search under
// the running search waits for its end. An endless search is stopped by a
// new position or search: a GUI that sends one without "stop" has left the
// endless search behind.
InSearch rule_for_uci_line(const char* line) {
    switch (find_uci_command(line)) {
        case UCI_POSITION:
        case UCI_NEWGAME:
        case UCI_GO:
            return InSearch::HOLD_AND_STOP_ENDLESS;
        case UCI_SHOWPOS:
            return InSearch::HOLD;
        case UCI_SETOPTION:
            return uci_option_replaces_table(line) ? InSearch::HOLD : InSearch::RUN;
        default:
            return InSearch::RUN;
    }
}

}  // namespace

int32_t find_uci_command(const char* line) {
    const Keyword<UciCommand>* w = find_keyword<LetterCase::EXACT>(uci_words, line);
    return w != nullptr ? w->id : UCI_NONE;
}

void uci_loop() {
    uci_mode = 1;
    line_in_search_seam = uci_handle_line_in_search;
    uci_move_text = 1;
    if constexpr (!kRelease043) xboard_mode = 0;
    // An xboard analysis left running would turn every "go" into an endless search.
    analyze_mode = 0;
    uci_print_identity();
    for (;;) uci_read_and_handle();
}

void uci_read_and_handle() {
    static std::string line;
    // Lines held by the last search, or by the xboard search before "uci",
    // come first, in the order they arrived.
    if (take_held_command(line) == 0) read_input_line(line, 1);
    uci_handle_command(line.c_str());
}

void uci_handle_command(const char* line) {
    echo_command(line);
    switch (find_uci_command(line)) {
        case UCI_QUIT: std::exit(0);
        case UCI_DEBUG_ON: uci_debug = 1; break;
        case UCI_DEBUG_OFF: uci_debug = 0; break;
        case UCI_ISREADY: std::printf("readyok\n"); break;
        case UCI_POSITION: uci_set_position(line); break;
        case UCI_NEWGAME: tt_clear(); break;
        case UCI_SHOWPOS: print_board(); break;
        case UCI_GO: uci_go(line); break;
        case UCI_SETOPTION: uci_set_option(line); break;
        case UCI_NONE: break;
    }
}

void uci_handle_line_in_search(const char* line) {
    if (begins_with(line, "stop")) {
        echo_command(line);
        abort_search = 1;
        return;
    }
    if (begins_with(line, "ponderhit")) {
        echo_command(line);
        if (ponder_state == PONDER_ACTIVE) ponder_state = PONDER_HIT;
        return;
    }
    InSearch rule = rule_for_uci_line(line);
    // Once a line waits, the later ones that would change something wait
    // behind it, so the commands of the next search keep their order.
    if (rule == InSearch::RUN && held_count() > 0 && find_uci_command(line) == UCI_SETOPTION) rule = InSearch::HOLD;
    if (hold_or_stop(rule, line)) uci_handle_command(line);
}
