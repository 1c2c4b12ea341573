#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "frontend/bench.h"
#include "frontend/game_setup.h"
#include "frontend/input.h"
#include "frontend/protocol_state.h"
#include "frontend/xboard.h"
#include "search/control.h"
#include "search/search.h"
#include "support/batch_hooks.h"
#include "support/fresh_engine.h"
#include "support/positions.h"
#include "support/stdin_pipe.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
constexpr const char* BACK_RANK = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; id \"mate in one\";";
constexpr const char* PAWN_ENDING = "8/8/8/4k3/8/8/4P3/4K3 w - -";

uint64_t key_of(const char* fen) {
    setup(fen);
    return current_record().hash_key;
}

std::string board_of(const char* fen) {
    setup(fen);
    return output_of(print_board);
}

// What a search sees, recorded by the think hook.
struct SearchSeen {
    uint64_t key;
    int32_t mode;
    int32_t time_ms;
    int32_t test_mode;
    int32_t post_mode;
    int32_t batch_run;
};

class BatchTest : public FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        fake_clock_ms = 1000000;
        char pattern[] = "/tmp/veltrun-suite-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        fs::remove_all(dir_);
        FreshEngine::TearDown();
    }
    // Each search of the job counts 1000 nodes more than the one before and
    // takes half a second of the fake clock.
    void record_searches() {
        think_hook = [this] {
            const TimeControl& clock = current_record().clock[side_to_move];
            seen_.push_back({current_record().hash_key, clock.mode, clock.time_ms, test_mode, post_mode, batch_run});
            nodes = 1000 * seen_.size();
            fake_clock_ms += 500;
        };
    }
    std::string suite_file(const std::string& text) const {
        const std::string path = (dir_ / "suite.epd").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::vector<uint64_t> searched_keys() const {
        std::vector<uint64_t> keys;
        for (const SearchSeen& s : seen_) keys.push_back(s.key);
        return keys;
    }
    fs::path dir_;
    std::vector<SearchSeen> seen_;
};

// The rate is taken over the time the search really took.
TEST_F(BatchTest, BenchmarkSearchesItsPositionForFiveMinutes) {
    const uint64_t key = key_of(BENCH_FEN);
    new_game();
    int32_t searches = 0;
    think_hook = [&] {
        ++searches;
        EXPECT_EQ(current_record().hash_key, key);
        EXPECT_EQ(side_to_move, BLACK);
        EXPECT_EQ(current_record().clock[BLACK].mode, TC_FIXED_TIME);
        EXPECT_EQ(current_record().clock[BLACK].time_ms, 300000);
        nodes = 1200000;
        fake_clock_ms += 4000;
    };
    EXPECT_EQ(output_of(run_benchmark),
              "Running benchmark.  This will take 5 minutes.\n"
              "1200000 nodes searched, 300000.000000 nodes per second.\n");
    EXPECT_EQ(searches, 1);
}

// The end of input while the benchmark of the command line or a suite
// searches neither ends the program nor is lost: the line waits for the
// command loop. The jobs run in a child whose status tells whether it got
// that far, since a "quit" read by a poll would end it with status 0.
TEST_F(BatchTest, BatchSearchesReadNoInput) {
    const std::string path = suite_file(std::string(AFTER_E4) + "\n");
    const auto jobs_then_input = [&] {
        StdinPipe input;
        input.send("quit\n");
        input.end();
        think_hook = [] {
            for (int32_t i = 0; i < 3; ++i) poll_input();
        };
        batch_run = 1;  // as the command line runs it
        output_of(run_benchmark);
        output_of([&] { run_test_suite(path.c_str(), "1"); });
        std::string line;
        const bool waiting = read_input_line(line, 0) == 1 && line == "quit\n";
        std::exit(waiting ? 3 : 4);
    };
    EXPECT_EXIT(jobs_then_input(), testing::ExitedWithCode(3), "");
}

// "bench" from the command loop searches by the clock even when it arrived
// during an analysis or a ponder search, and afterwards the engine waits on
// the benchmark position for "go".
TEST_F(BatchTest, BenchCommandRunsATimedSearchAndWaits) {
    analyze_mode = 1;
    ponder_state = PONDER_ACTIVE;
    think_hook = [] {
        EXPECT_EQ(analyze_mode, 0);
        EXPECT_EQ(ponder_state, PONDER_NONE);
        EXPECT_EQ(infinite_search, 0);
    };
    const std::string out = output_of([] { xboard_handle_command("bench\n"); });
    EXPECT_EQ(out.substr(0, 47), "Running benchmark.  This will take 5 minutes.\n0");
    EXPECT_EQ(analyze_mode, 1);
    EXPECT_EQ(force_mode, 1);
    EXPECT_EQ(engine_active, 0);
    EXPECT_EQ(current_record().hash_key, key_of(BENCH_FEN));
}

// From the command loop the benchmark's search listens to input: "?" ends
// the run with its report, "quit" and the end of input end the program.
TEST_F(BatchTest, BenchCommandListensToInput) {
    const auto bench_then = [](const char* input, bool ends) {
        StdinPipe pipe;
        pipe.send(input);
        if (ends) pipe.end();
        think_hook = [] { poll_input(); };
        const std::string out = output_of([] { xboard_handle_command("bench\n"); });
        const bool stopped = abort_search == 1 && out.find("nodes searched") != std::string::npos;
        std::exit(stopped ? 3 : 4);
    };
    EXPECT_EXIT(bench_then("?\n", false), testing::ExitedWithCode(3), "");
    EXPECT_EXIT(bench_then("quit\n", false), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(bench_then("", true), testing::ExitedWithCode(0), "");
}

TEST_F(BatchTest, SuiteSearchesEveryPositionForItsTime) {
    const std::string expected = "Time per move: 250\n" + board_of(AFTER_E4) + AFTER_E4 + "\n\n\n\n" +
                                 board_of(BACK_RANK) + BACK_RANK + "\n\n\n\n" + board_of(PAWN_ENDING) +
                                 PAWN_ENDING + "\n\n\n" +
                                 "6000 nodes searched, 1.500000 seconds.\n"
                                 "4000.000000 nodes per second.\n";
    // The last line has no line end.
    const std::string path = suite_file(std::string(AFTER_E4) + "\n" + BACK_RANK + "\n" + PAWN_ENDING);
    record_searches();
    EXPECT_EQ(output_of([&] { run_test_suite(path.c_str(), "0.25"); }), expected);
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(searched_keys(), (std::vector<uint64_t>{key_of(AFTER_E4), key_of(BACK_RANK), key_of(PAWN_ENDING)}));
    for (const SearchSeen& s : seen_) {
        EXPECT_EQ(s.mode, TC_FIXED_TIME);
        EXPECT_EQ(s.time_ms, 250);
        EXPECT_EQ(s.test_mode, 1);
        EXPECT_EQ(s.post_mode, 1);
        EXPECT_EQ(s.batch_run, 1);
    }
    EXPECT_EQ(batch_run, 0);
}

// A line the reader refuses is skipped and counted, short or not; a line
// of blanks ends the suite, also one with a carriage return.
TEST_F(BatchTest, SuiteSkipsRefusedLinesAndEndsAtAnEmptyLine) {
    const std::string path = suite_file(std::string(AFTER_E4) + "\njunk\n" + BACK_RANK +
                                        "\nrnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w\n4k3/8/8/8/8/8/4R3/4K3 w\n \r\n" + PAWN_ENDING +
                                        "\n");
    record_searches();
    const std::string out = output_of([&] { run_test_suite(path.c_str(), "1"); });
    EXPECT_EQ(searched_keys(), (std::vector<uint64_t>{key_of(AFTER_E4), key_of(BACK_RANK)}));
    EXPECT_NE(out.find("Error in EPD line2\nSkipped line 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Error in EPD line2\nSkipped line 4\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nIllegal position\nSkipped line 5\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(PAWN_ENDING), std::string::npos) << out;
    const std::string tail = "3000 nodes searched, 1.000000 seconds.\n3000.000000 nodes per second.\nLines skipped: 3\n";
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

// Nothing is searched and no time passes: the rate is 0, not a division by
// zero.
TEST_F(BatchTest, SuiteThatStartsWithAnEmptyLine) {
    const std::string path = suite_file(std::string("\n") + AFTER_E4 + "\n");
    record_searches();
    EXPECT_EQ(output_of([&] { run_test_suite(path.c_str(), "10"); }),
              "Time per move: 10000\n0 nodes searched, 0.000000 seconds.\n0.000000 nodes per second.\n");
    EXPECT_TRUE(seen_.empty());
}

// A long EPD line is one position, not several pieces.
TEST_F(BatchTest, SuiteReadsLongLinesWhole) {
    const std::string path =
        suite_file(std::string(AFTER_E4) + " c0 \"" + std::string(30000, 'x') + "\";\n" + BACK_RANK + "\n");
    record_searches();
    const std::string out = output_of([&] { run_test_suite(path.c_str(), "1"); });
    EXPECT_EQ(searched_keys(), (std::vector<uint64_t>{key_of(AFTER_E4), key_of(BACK_RANK)}));
    EXPECT_EQ(out.find("Error"), std::string::npos);
}

TEST_F(BatchTest, SuiteEndsWithStatus1ForABadTimeOrAMissingFile) {
    const std::string path = suite_file(std::string(AFTER_E4) + "\n");
    record_searches();
    for (const char* seconds : {"0", "-1", "abc", "", "1e3", "0.0001", "3000000"})
        EXPECT_EXIT(run_test_suite(path.c_str(), seconds), testing::ExitedWithCode(1), "") << seconds;
    // The command line gives no time, or neither file nor time.
    EXPECT_EXIT(run_test_suite(path.c_str(), nullptr), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(run_test_suite(nullptr, nullptr), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(run_test_suite((dir_ / "missing.epd").c_str(), "1"), testing::ExitedWithCode(1), "");
    // A directory opens for reading and reads as an empty file: it is no suite.
    const auto directory_suite = [&] {
        const std::string out = output_of([&] { run_test_suite(dir_.c_str(), "1"); });
        std::exit(out.find("nodes searched") == std::string::npos ? 3 : 4);
    };
    EXPECT_EXIT(directory_suite(), testing::ExitedWithCode(1), "");
    EXPECT_TRUE(seen_.empty());
}

TEST(TestSuiteTime, DecimalSecondsToMilliseconds) {
    struct Case {
        const char* text;
        int32_t ms;
    };
    const std::vector<Case> cases = {
        {"10", 10000},  {"1", 1000},       {"0.5", 500},  {"2.25", 2250}, {".5", 500},
        {"5.", 5000},   {"0.0019", 1},     {"0.001", 1},  {"0.0009", 0},  {"0", 0},
        {"0.000", 0},   {"-1", 0},         {"+1", 0},     {"", 0},        {".", 0},
        {"1.5s", 0},    {"1,5", 0},        {" 1", 0},     {"1e3", 0},     {"inf", 0},
        {"2147483.647", 2147483647},       {"2147483.648", 0},            {"99999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(test_suite_time_ms(c.text), c.ms) << c.text;
}

}  // namespace
