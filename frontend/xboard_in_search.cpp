#include <cstdint>
#include <string>

#include "frontend/input.h"
#include "frontend/protocol_state.h"
#include "frontend/xboard.h"
#include "search/search.h"

namespace {

InSearch rule_for_xboard_command(int32_t id) {
    switch (id) {
        // They replace or take back the position the search stands on, or
        // change what kind of search should run.
        case CMD_NEW:
        case CMD_FORCE:
        case CMD_UNDO:
        case CMD_SETBOARD:
        case CMD_REMOVE:
        case CMD_ANALYZE:
        case CMD_MIRROR:
        case CMD_WHITE:
        case CMD_BLACK:
            return InSearch::HOLD_AND_STOP;
        // They read the position, which inside a search is the node being
        // searched, or start a loop or a long job of their own.
        case CMD_UCI:
        case CMD_BENCH:
        case CMD_CREATE_BOOK:
        case CMD_CREATE_TBOOK:
        case CMD_DIAGRAM:
        case CMD_EVAL:
        case CMD_BK:
        case CMD_GO:
            return InSearch::HOLD_AND_STOP_ENDLESS;
        // Leaving analysis ends the analysis search; otherwise it changes nothing.
        case CMD_EXIT:
            return analyze_mode == 1 ? InSearch::HOLD_AND_STOP : InSearch::RUN;
        // The protocol answers a ping only once the move being thought
        // about has been sent; a move received then is the next turn's.
        case CMD_PING:
        case CMD_USERMOVE:
        case CMD_BARE_MOVE:
            return search_is_endless() ? InSearch::RUN : InSearch::HOLD;
        default:
            return InSearch::RUN;
    }
}

InSearch rule_for_xboard_line(const char* line) {
    const int32_t id = find_command(line);
    // Neither waits behind held lines: the program ends, or the game has
    // ended and the search must not send its move.
    if (id == CMD_QUIT || id == CMD_RESULT) return InSearch::RUN;
    if (line[0] == '?') return InSearch::MOVE_NOW;
    const InSearch rule = rule_for_xboard_command(id);
    // Once a line waits, every later one waits behind it, so they run in order.
    return held_count() > 0 && rule == InSearch::RUN ? InSearch::HOLD : rule;
}

}  // namespace

void xboard_handle_line_in_search(const char* line) {
    if (!hold_or_stop(rule_for_xboard_line(line), line)) return;
    const int32_t outer = command_in_search;
    command_in_search = 1;
    xboard_handle_command(line);
    command_in_search = outer;
}
