// The xboard front end: the commands, their handler, and what a line that
// arrives during a search does under xboard.
#pragma once

#include <cstdint>

#include "variant.h"

// The xboard variants the program plays, as its "feature variants" names them.
inline constexpr const char* PLAYED_VARIANTS = kChess960 ? "normal,fischerandom" : "normal";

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
    CMD_MOVE_NOW,
    // A move in coordinate text without "usermove", as protocol version 1
    // and a person at a terminal send it.
    CMD_BARE_MOVE,
};

// The command a line names: the first keyword that the line begins with,
// else a bare coordinate move, else CMD_NONE.
int32_t find_command(const char* line);
void xboard_handle_command(const char* line);
// Waits for one line and runs it.
void xboard_read_and_handle();
// What a line read while a search runs does under xboard: "?" moves now,
// what the search stands on waits for its end, the rest runs at once.
void xboard_handle_line_in_search(const char* line);

int32_t has_colon(const char* text);
