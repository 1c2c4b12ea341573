// Standard input: the line reader that every reader of it goes through, the
// poll of a running search, and the commands held until the search has
// ended. What a line does is its protocol's (frontend/seams.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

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

// Looks for input without blocking while a search runs, and hands a line
// that has arrived to the protocol in use: the front end's poll of a
// search (search/control.h).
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
