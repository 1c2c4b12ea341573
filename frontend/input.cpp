#include "frontend/input.h"

#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "frontend/seams.h"
#include "search/control.h"

namespace {

constexpr int32_t RAW_SIZE = 4096;

// Bytes taken from the descriptor and the line being put together from them.
// The readiness test and the reader share this state, so a line that an
// earlier read already brought in is found without asking the descriptor.
char raw[RAW_SIZE];
int32_t raw_begin;
int32_t raw_end;
std::string pending;
bool input_ended;

// True when a whole line is in pending. Characters beyond the longest line
// kept are dropped, the line end always fits.
bool assemble_line() {
    const char* const begin = raw + raw_begin;
    const char* const end = raw + raw_end;
    const char* const line_end = std::find(begin, end, '\n');
    const size_t room = STDIN_LINE_MAX - pending.size();
    pending.append(begin, std::min(static_cast<size_t>(line_end - begin), room));
    if (line_end == end) {
        raw_begin = raw_end;
        return false;
    }
    pending.push_back('\n');
    raw_begin = static_cast<int32_t>(line_end + 1 - raw);
    return true;
}

bool input_readable() {
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(STDIN_FILENO, &fds);
    timeval zero{0, 0};
    return select(STDIN_FILENO + 1, &fds, nullptr, nullptr, &zero) > 0 && FD_ISSET(STDIN_FILENO, &fds);
}

// Reads what the descriptor has; without wait only when that cannot block.
// A failed read counts as the end of input.
bool fill_raw(bool wait) {
    if (!wait && !input_readable()) return false;
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, raw, RAW_SIZE);
        if (n > 0) {
            raw_begin = 0;
            raw_end = static_cast<int32_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        input_ended = true;
        return true;
    }
}

void hand_out(std::string& line) {
    line.swap(pending);
    pending.clear();
}

}  // namespace

int32_t read_input_line(std::string& line, int32_t wait) {
    for (;;) {
        if (assemble_line()) {
            hand_out(line);
            return 1;
        }
        if (input_ended) {
            // A last line without a line end still counts, then input ends.
            if (!pending.empty())
                hand_out(line);
            else
                line = "quit\n";
            return 1;
        }
        if (!fill_raw(wait != 0)) return 0;
    }
}

void reset_input_reader() {
    raw_begin = 0;
    raw_end = 0;
    pending.clear();
    input_ended = false;
}

void poll_input() {
    if (batch_run == 1) return;
    static std::string line;
    if (!read_input_line(line, 0)) return;
    line_in_search_seam(line.c_str());
}

bool hold_or_stop(InSearch rule, const char* line) {
    switch (rule) {
        case InSearch::RUN: return true;
        case InSearch::HOLD: break;
        case InSearch::HOLD_AND_STOP: abort_search = 1; break;
        case InSearch::HOLD_AND_STOP_ENDLESS:
            if (search_is_endless()) abort_search = 1;
            break;
        case InSearch::MOVE_NOW: abort_search = 1; return false;
    }
    hold_command(line);
    return false;
}

void hold_command(const char* line) { held_commands.emplace_back(line); }

int32_t take_held_command(std::string& line) {
    if (held_commands.empty()) return 0;
    line.swap(held_commands.front());
    held_commands.pop_front();
    return 1;
}
