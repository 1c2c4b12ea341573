#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "board/board.h"
#include "frontend/game_setup.h"
#include "frontend/input.h"
#include "frontend/protocol_state.h"
#include "search/control.h"
#include "support/fresh_engine.h"
#include "support/positions.h"
#include "support/stdin_pipe.h"

namespace {

class InputTest : public FreshEngine {
protected:
    void send(const std::string& text) const { input.send(text); }
    void end_input() { input.end(); }
    static std::string poll() { return output_of(poll_input); }
    static std::string next_line(int32_t wait) {
        std::string line;
        return read_input_line(line, wait) != 0 ? line : std::string("(none)");
    }
    StdinPipe input;
};

// A line that has come only in part is kept, and the poll that sees its end
// finds it whole.
TEST_F(InputTest, PartialLinesWaitForTheirEnd) {
    ponder_state = PONDER_ACTIVE;  // so a ping is answered at once
    EXPECT_EQ(next_line(0), "(none)");
    send("pi");
    EXPECT_EQ(poll(), "");
    send("ng 3\nping 4\n");
    EXPECT_EQ(poll(), "pong 3\n");
    // The second line is already in the buffer; the descriptor has nothing.
    EXPECT_EQ(poll(), "pong 4\n");
    EXPECT_EQ(poll(), "");
}

// A UCI "position" line of a long game runs to tens of thousands of
// characters, across many reads of the descriptor.
TEST_F(InputTest, LongLinesAreReadWhole) {
    const std::string long_line = "ping 1" + std::string(50000, 'x') + "ping 2\n";
    send(long_line + "ping 3\n");
    EXPECT_EQ(next_line(1), long_line);
    EXPECT_EQ(next_line(1), "ping 3\n");
}

TEST_F(InputTest, EndOfInputReadsAsQuit) {
    send("ping 5");
    end_input();
    EXPECT_EQ(next_line(0), "ping 5");
    EXPECT_EQ(next_line(0), "quit\n");
    EXPECT_EQ(next_line(1), "quit\n");
}

TEST_F(InputTest, EndOfInputDuringASearchEndsTheProgram) {
    end_input();
    EXPECT_EXIT(poll_input(), testing::ExitedWithCode(0), "");
}

TEST_F(InputTest, QuitDuringASearchEndsTheProgramEvenBehindHeldLines) {
    send("force\nquit\n");
    poll_input();
    EXPECT_EXIT(poll_input(), testing::ExitedWithCode(0), "");
}

// During the engine's own search: the game-changing commands stop it and
// wait; a ping waits for the move; everything after a held line waits behind
// it; other commands run at once.
TEST_F(InputTest, OwnSearchHoldsInOrder) {
    send("easy\n");
    EXPECT_EQ(poll(), "");
    EXPECT_EQ(easy_mode, 1);
    send("ping 1\n");
    EXPECT_EQ(poll(), "");
    EXPECT_EQ(abort_search, 0);
    send("hard\n");
    EXPECT_EQ(poll(), "");
    EXPECT_EQ(easy_mode, 1);
    send("new\n");
    poll();
    EXPECT_EQ(abort_search, 1);
    send("?\n");
    poll();
    EXPECT_EQ(held_lines(), "ping 1\nhard\nnew\n");
}

TEST_F(InputTest, GameChangingCommandsStopTheSearch) {
    for (const char* line : {"new\n", "force\n", "undo\n", "remove\n", "setboard 8/8/8/8/8/8/8/K6k w\n", "analyze\n"}) {
        abort_search = 0;
        send(line);
        EXPECT_EQ(poll(), "") << line;
        EXPECT_EQ(abort_search, 1) << line;
        EXPECT_EQ(held_lines(), line);
    }
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(force_mode, 0);
}

TEST_F(InputTest, MoveNowOnlyStops) {
    send("?\n");
    EXPECT_EQ(poll(), "");
    EXPECT_EQ(abort_search, 1);
    EXPECT_EQ(held_count(), 0u);
}

// Pondering and analysis have no move to finish: a ping is answered at once,
// and what must wait stops them.
TEST_F(InputTest, BackgroundSearchesAnswerAndStop) {
    for (int32_t pondering = 0; pondering < 2; ++pondering) {
        ponder_state = pondering ? PONDER_ACTIVE : PONDER_NONE;
        analyze_mode = pondering ? 0 : 1;
        abort_search = 0;
        send("ping 9\n");
        EXPECT_EQ(poll(), "pong 9\n");
        EXPECT_EQ(abort_search, 0);
        for (const char* line : {"diagram\n", "eval\n", "bench\n", "uci\n", "go\n"}) {
            abort_search = 0;
            send(line);
            EXPECT_EQ(poll(), "") << line;
            EXPECT_EQ(abort_search, 1) << line;
            EXPECT_EQ(held_lines(), line);
        }
    }
}

// "exit" leaves analysis: it stops the analysis search and waits for the
// loop, which then plays again; in any other search it changes nothing.
TEST_F(InputTest, ExitStopsOnlyAnAnalysis) {
    analyze_mode = 1;
    send("exit\n");
    EXPECT_EQ(poll(), "");
    EXPECT_EQ(abort_search, 1);
    EXPECT_EQ(analyze_mode, 1);
    EXPECT_EQ(held_lines(), "exit\n");
    analyze_mode = 0;
    abort_search = 0;
    ponder_state = PONDER_ACTIVE;
    send("exit\n");
    EXPECT_EQ(poll(), "");
    EXPECT_EQ(abort_search, 0);
    EXPECT_EQ(held_count(), 0u);
    ponder_state = PONDER_NONE;
}

TEST_F(InputTest, OwnSearchIsLetFinishForLongJobs) {
    for (const char* line : {"diagram\n", "eval\n", "bench\n", "uci\n", "go\n", "usermove e7e5\n"}) {
        send(line);
        EXPECT_EQ(poll(), "") << line;
        EXPECT_EQ(abort_search, 0) << line;
        EXPECT_EQ(held_lines(), line);
    }
    EXPECT_EQ(uci_mode, 0);
}

// However many lines wait for the end of the engine's own search, the move-now
// command behind them is heard, and the held lines keep their order.
TEST_F(InputTest, AnyNumberOfHeldLinesLeavesMoveNowHeard) {
    constexpr int32_t pings = 200;
    std::string lines;
    for (int32_t i = 0; i < pings; ++i) lines += "ping " + std::to_string(i) + "\n";
    send(lines + "?\n");
    for (int32_t i = 0; i < pings; ++i) EXPECT_EQ(poll(), "");
    EXPECT_EQ(abort_search, 0);
    EXPECT_EQ(held_count(), static_cast<size_t>(pings));
    poll();
    EXPECT_EQ(abort_search, 1);
    std::string line;
    for (int32_t i = 0; i < pings; ++i) {
        ASSERT_EQ(take_held_command(line), 1);
        EXPECT_EQ(line, "ping " + std::to_string(i) + "\n");
    }
    EXPECT_EQ(take_held_command(line), 0);
}

}  // namespace
