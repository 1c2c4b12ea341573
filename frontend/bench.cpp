#include "frontend/bench.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "frontend/file_lines.h"
#include "frontend/game_setup.h"
#include "frontend/number_text.h"
#include "frontend/seams.h"
#include "platform/files.h"
#include "platform/wall_clock.h"
#include "search/control.h"
#include "search/search.h"
#include "settings.h"

namespace {

// Rates are taken over at least a millisecond, the clock's resolution, so a
// run that took no measurable time still gives a number.
float per_second(uint64_t count, int64_t elapsed_ms) {
    return static_cast<float>(count) / (static_cast<float>(std::max<int64_t>(elapsed_ms, 1)) / 1000.0f);
}

// A line of blanks alone ends a suite, as an empty one does; this also
// covers the empty line of a file written with carriage returns.
bool is_blank_line(const char* line) {
    for (const char* p = line; *p != '\0'; ++p)
        if (std::isspace(static_cast<unsigned char>(*p)) == 0) return false;
    return true;
}

[[noreturn]] void print_test_usage() {
    std::printf("Usage: test FILE SECONDS (SECONDS: the time per move, a positive number)\n");
    std::exit(1);
}

}  // namespace

int32_t test_suite_time_ms(const char* seconds_text) {
    const char* p = seconds_text;
    int64_t ms = 0;
    if (!read_seconds_ms(p, ms) || *p != '\0' || ms < 1 || ms > INT32_MAX) return 0;
    return static_cast<int32_t>(ms);
}

void run_benchmark() {
    std::printf("Running benchmark.  This will take %d minutes.\n", BENCH_TIME_MS / 60000);
    set_up_game(BENCH_FEN);
    TimeControl& clock = current_record().clock[side_to_move];
    clock.mode = TC_FIXED_TIME;
    clock.time_ms = BENCH_TIME_MS;

    // The benchmark is a timed search of its own, whatever the loop was
    // doing when "bench" arrived: an analysis or a ponder search would never
    // end by the clock.
    ponder_state = PONDER_NONE;
    const int32_t was_analysing = analyze_mode;
    const int32_t was_infinite = infinite_search;
    analyze_mode = 0;
    infinite_search = 0;
    const int64_t start_ms = get_time_ms();
    think_seam();
    const int64_t elapsed_ms = get_time_ms() - start_ms;
    analyze_mode = was_analysing;
    infinite_search = was_infinite;

    std::printf("%lld nodes searched, %f nodes per second.\n", static_cast<long long>(nodes),
                per_second(nodes, elapsed_ms));
}

void run_test_suite(const char* file_name, const char* seconds_text) {
    if (file_name == nullptr || seconds_text == nullptr) print_test_usage();
    const int32_t time_ms = test_suite_time_ms(seconds_text);
    if (time_ms == 0) print_test_usage();
    default_time_control.time_ms = time_ms;
    post_mode = 1;
    test_mode = 1;
    default_time_control.mode = TC_FIXED_TIME;
    std::printf("Time per move: %d\n", time_ms);

    std::FILE* file = open_text_file(file_name);
    if (file == nullptr) {
        std::printf("Failed to open file!\n");
        std::exit(1);
    }
    batch_run = 1;
    const int64_t start_ms = get_time_ms();
    uint64_t total_nodes = 0;
    int32_t line_number = 0;
    int32_t skipped = 0;
    static char line[INPUT_LINE_SIZE];
    while (read_file_line(file, line, INPUT_LINE_SIZE) != 0) {
        ++line_number;
        if (is_blank_line(line)) break;
        // Searching on after a refused line would search the previous
        // position again and count it twice.
        if (const FenResult result = set_up_game(line); result != FEN_OK) {
            if (result == FEN_IMPOSSIBLE) std::printf("Illegal position\n");
            std::printf("Skipped line %d\n", line_number);
            ++skipped;
            continue;
        }
        print_board();
        std::printf("%s\n", line);
        think_seam();
        std::printf("\n\n");
        total_nodes += nodes;
    }
    std::fclose(file);
    const int64_t elapsed_ms = get_time_ms() - start_ms;
    batch_run = 0;

    std::printf("%lld nodes searched, %f seconds.\n", static_cast<long long>(total_nodes),
                static_cast<float>(elapsed_ms) / 1000.0f);
    std::printf("%f nodes per second.\n", per_second(total_nodes, elapsed_ms));
    if (skipped > 0) std::printf("Lines skipped: %d\n", skipped);
}
