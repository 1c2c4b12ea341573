/*
 * Tests the xboard command layer. find_command maps a line to a command id by its opening keyword,
 * or to a bare move when the line is a coordinate move. Most tests send one line through the
 * fixture's run(), which returns the engine's output. They then check the globals the command
 * changed: the clocks in each position_stack record, default_time_control, the mode flags, the
 * ponder state and the game's ply counters. Loops over cases call SetUp() again so each case
 * starts from the fixture's position with its 300000 ms clocks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/consistency.h"
#include "board/fen.h"
#include "board/keys.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/status.h"
#include "frontend/clock.h"
#include "frontend/identity.h"
#include "frontend/move_reader.h"
#include "frontend/protocol_state.h"
#include "frontend/xboard.h"
#include "search/search.h"
#include "settings.h"
#include "support/positions.h"
#include "support/xboard_support.h"

namespace {

// Each keyword is matched over its own compared length, and the first match in table order wins.
// So "ucinewgame" is CMD_UCI, "gone" is CMD_GO and "stop" is CMD_ST, because "st" is matched over
// two letters. "nopo" still reaches CMD_NOPOST, while "varian" and "ne" are too short. Matching is
// case-sensitive, so "Xboard" is CMD_NONE.
TEST(FindCommand, FirstKeywordOverItsComparedLength) {
    struct Case {
        const char* line;
        int32_t id;
    };
    // A bare move needs a file a to h and a rank 1 to 8 twice, with an optional promotion letter,
    // and a line end is not needed. "e4" is too short, "e2e9" has a bad rank and "i2i4" a bad
    // file. The book and release entries expect CMD_NONE when the build flag is off.
    const std::vector<Case> cases = {
        {"uci\n", CMD_UCI},         {"ucinewgame\n", CMD_UCI},   {"xboard\n", CMD_XBOARD},
        {"ics -\n", CMD_ICS},       {"protover 2\n", CMD_PROTOVER}, {"new\n", CMD_NEW},
        {"newgame\n", CMD_NEW},     {"nopost\n", CMD_NOPOST},    {"nopo\n", CMD_NOPOST},
        {"post\n", CMD_POST},       {".\n", CMD_STATUS},         {".x\n", CMD_STATUS},
        {"go\n", CMD_GO},           {"gone\n", CMD_GO},          {"st 5\n", CMD_ST},
        {"stop\n", CMD_ST},         {"time 100\n", CMD_TIME},    {"otim 100\n", CMD_OTIM},
        {"usermove e2e4\n", CMD_USERMOVE}, {"undo\n", CMD_UNDO}, {"remove\n", CMD_REMOVE},
        {"setboard 8/8\n", CMD_SETBOARD},  {"hint\n", CMD_HINT}, {"quit\n", CMD_QUIT},
        {"variant normal\n", CMD_VARIANT}, {"variant\n", CMD_VARIANT}, {"varian\n", CMD_NONE},
        {"Xboard\n", CMD_NONE},     {"?\n", CMD_MOVE_NOW},       {"exit\n", CMD_EXIT},
        // A file letter and a digit begin no keyword: such a line is a move.
        {"e2e4\n", CMD_BARE_MOVE},  {"b1c3", CMD_BARE_MOVE},     {"e7e8q\n", CMD_BARE_MOVE},
        {"g1f3\n", CMD_BARE_MOVE},  {"h7h8N\n", CMD_BARE_MOVE},  {"e4\n", CMD_NONE},
        {"e2e9\n", CMD_NONE},       {"i2i4\n", CMD_NONE},        {"Nf3\n", CMD_NONE},
        {"", CMD_NONE},             {"ne\n", CMD_NONE},          {"p\n", CMD_NONE},
        {"create-book x.pgn\n", kHasBook ? CMD_CREATE_BOOK : CMD_NONE},
        {"create-tbook x.txt\n", kHasBook ? CMD_CREATE_TBOOK : CMD_NONE},
        {"bk\n", kHasBook ? CMD_BK : CMD_NONE},
        {"mirror\n", kRelease043 ? CMD_MIRROR : CMD_NONE},
        {"white\n", kRelease043 ? CMD_WHITE : CMD_NONE},
        {"black\n", kRelease043 ? CMD_BLACK : CMD_NONE},
    };
    // The line is streamed after the failure so a mismatch names its input.
    for (const Case& c : cases) EXPECT_EQ(find_command(c.line), c.id) << c.line;
}

// has_colon tells the minutes:seconds form of a level time from whole minutes; an empty string has
// no colon.
TEST(HasColon, AnywhereInTheText) {
    EXPECT_EQ(has_colon("40 0:30 0\n"), 1);
    EXPECT_EQ(has_colon("40 5 0\n"), 0);
    EXPECT_EQ(has_colon(""), 0);
}

// time and otim are in centiseconds: 6000 becomes 60000 ms. Only the current record and the one
// after it are written, so record 2 keeps its 1 ms. The other colour keeps the default 300000.
TEST_F(XboardCommandTest, TimeAndOtimSetOneColourUpToTheNextRecord) {
    engine_white = 0;
    engine_black = 1;
    position_stack[2].clock[BLACK].time_ms = 1;
    EXPECT_EQ(run("time 6000\n"), "");
    EXPECT_EQ(position_stack[0].clock[BLACK].time_ms, 60000);
    EXPECT_EQ(position_stack[1].clock[BLACK].time_ms, 60000);
    EXPECT_EQ(position_stack[2].clock[BLACK].time_ms, 1);
    EXPECT_EQ(position_stack[0].clock[WHITE].time_ms, 300000);
    run("otim 4500\n");
    EXPECT_EQ(position_stack[0].clock[WHITE].time_ms, 45000);
    EXPECT_EQ(position_stack[0].clock[BLACK].time_ms, 60000);
}

// A number that cannot be read, or that the clocks cannot hold, changes nothing.
TEST_F(XboardCommandTest, UnreadableOrOutOfRangeTimesAreIgnored) {
    // With engine_white set, "time" writes White's clock; the loop checks that neither colour
    // moved from 300000.
    engine_white = 1;
    // 214748365 cs times 10 is 2147483650, past INT32_MAX (2147483647), so it is refused. The
    // twenty-digit number fails to read at all.
    for (const char* line :
         {"time\n", "time", "time x\n", "time 214748365\n", "time 99999999999999999999\n", "otim\n"}) {
        EXPECT_EQ(run(line), "") << line;
        EXPECT_EQ(position_stack[0].clock[WHITE].time_ms, 300000) << line;
        EXPECT_EQ(position_stack[0].clock[BLACK].time_ms, 300000) << line;
    }
    // 214748364 cs times 10 is 2147483640, the largest value that fits, and it is kept.
    run("time 214748364\n");
    EXPECT_EQ(position_stack[0].clock[WHITE].time_ms, 2147483640);
}

// A GUI sends a negative time once a side has overstepped: it is read, not
// ignored, so the engine's budget says there is no time left.
TEST_F(XboardCommandTest, NegativeTimesMeanNoTimeLeft) {
    engine_white = 1;
    engine_black = 0;
    struct Case {
        const char* line;
        int32_t colour;
        int32_t ms;
    };
    // -500 cs becomes -5000 ms and -1 becomes -10. "-0" reads as 0. A negative value too large for
    // the clock is clamped to INT32_MIN rather than refused.
    const Case cases[] = {
        {"time -500\n", WHITE, -5000},
        {"otim -1\n", BLACK, -10},
        {"time -0\n", WHITE, 0},
        {"time -99999999999\n", WHITE, INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.line), "") << c.line;
        EXPECT_EQ(position_stack[0].clock[c.colour].time_ms, c.ms) << c.line;
        EXPECT_EQ(position_stack[1].clock[c.colour].time_ms, c.ms) << c.line;
    }
    // With -5000 ms on the engine's clock the hard limit comes out negative, and the target is
    // never above it.
    run("time -500\n");
    set_time_budget();
    EXPECT_LT(hard_limit_ms, 0);
    EXPECT_LE(target_time_ms, hard_limit_ms);
}

// "time" is the engine's clock and "otim" the opponent's whatever colour the
// engine plays; GUIs send both before "go" gives the engine its colour.
TEST_F(XboardCommandTest, ClocksStayWithTheirPlayerWhenTheEngineChangesColour) {
    // force leaves the engine playing neither side until go. After each move the clock is charged
    // 0 ms, so only the sent times matter.
    run("force\n");
    for (const Move& m : {move_from(E2, E4), move_from(E7, E5)}) {
        make_move(m);
        search_ply = 0;
        charge_clock(0);
    }
    // After two plies, with White to move, the engine still counts as Black, so "time" lands on
    // Black and "otim" on White.
    ASSERT_EQ(engine_black, 1);
    run("time 100\n");
    run("otim 30000\n");
    // go hands the engine White, the side to move, and moves the engine's 1000 ms to White. It
    // does this in records 0 to 3, the current record and the one after it. The opponent's 300000
    // ms goes to Black.
    run("go\n");
    ASSERT_EQ(engine_white, 1);
    for (int32_t r = 0; r <= 3; ++r) {
        EXPECT_EQ(position_stack[r].clock[WHITE].time_ms, 1000) << r;
        EXPECT_EQ(position_stack[r].clock[BLACK].time_ms, 300000) << r;
    }
    // The same colour again moves nothing.
    run("go\n");
    EXPECT_EQ(current_record().clock[WHITE].time_ms, 1000);
    run("otim 2000\n");
    EXPECT_EQ(current_record().clock[BLACK].time_ms, 20000);
    // A 1000 ms clock must give a hard limit below the whole clock.
    set_time_budget();
    EXPECT_LT(hard_limit_ms, 1000);
    if constexpr (kRelease043) {
        // "black" gives the engine White: its clock was White's already.
        run("black\n");
        EXPECT_EQ(current_record().clock[WHITE].time_ms, 1000);
        // "white" gives it Black, and its clock goes along.
        run("white\n");
        EXPECT_EQ(engine_black, 1);
        EXPECT_EQ(current_record().clock[BLACK].time_ms, 1000);
        EXPECT_EQ(current_record().clock[WHITE].time_ms, 20000);
    }
}

// Each case restarts from SetUp and plays e2e4 so that two records exist. White's clock in record
// 1 is spoiled to 7 ms, which shows that level rewrites every record and not just the current one.
// The fourth TimeControl field is not checked.
TEST_F(XboardCommandTest, LevelSetsTheControlOfEveryRecord) {
    struct Case {
        const char* line;
        TimeControl expected;
    };
    // A moves value of 0 means time plus increment. Otherwise it is moves per control. Minutes
    // become ms by 60000 (2 becomes 120000) and increment seconds by 1000 (12 becomes 12000).
    std::vector<Case> cases = {
        {"level 40 5 0\n", {TC_MOVES_PER_CONTROL, 40, 300000, 0, 0}},
        {"level 0 2 12\n", {TC_TIME_INCREMENT, 0, 120000, 0, 12000}},
        {"level 1 0 0\n", {TC_MOVES_PER_CONTROL, 1, 0, 0, 0}},
        {"level 40 0:30 0\n", {TC_MOVES_PER_CONTROL, 40, 30000, 0, 0}},
        {"level 0 1:05 3\n", {TC_TIME_INCREMENT, 0, 65000, 0, 3000}},
        // Increments in decimal seconds, to the millisecond.
        {"level 0 0:10 0.1\n", {TC_TIME_INCREMENT, 0, 10000, 0, 100}},
        {"level 0 2 1.5\n", {TC_TIME_INCREMENT, 0, 120000, 0, 1500}},
        {"level 0 2 .25\n", {TC_TIME_INCREMENT, 0, 120000, 0, 250}},
        {"level 0 2 0.0005\n", {TC_TIME_INCREMENT, 0, 120000, 0, 0}},
        {"level 0 2 3.\n", {TC_TIME_INCREMENT, 0, 120000, 0, 3000}},
    };
    for (const Case& c : cases) {
        SetUp();
        make_move(move_from(E2, E4));
        position_stack[1].clock[WHITE].time_ms = 7;
        EXPECT_EQ(run(c.line), "") << c.line;
        EXPECT_EQ(default_time_control.mode, c.expected.mode) << c.line;
        EXPECT_EQ(default_time_control.moves, c.expected.moves) << c.line;
        EXPECT_EQ(default_time_control.time_ms, c.expected.time_ms) << c.line;
        EXPECT_EQ(default_time_control.increment_ms, c.expected.increment_ms) << c.line;
        for (int32_t r = 0; r <= 1; ++r)
            for (int32_t side = 0; side < 2; ++side) {
                const TimeControl& got = position_stack[r].clock[side];
                EXPECT_EQ(got.mode, c.expected.mode) << c.line;
                EXPECT_EQ(got.time_ms, c.expected.time_ms) << c.line;
                EXPECT_EQ(got.increment_ms, c.expected.increment_ms) << c.line;
            }
    }
}

// Every field must read and fit, or the whole command is dropped and the defaults stay.
TEST_F(XboardCommandTest, LevelThatCannotBeReadWholeIsIgnored) {
    // 35792 minutes times 60000 is 2147520000 and overflows int32. So does an increment of 2147484
    // s times 1000. Negative fields, a bare ":" or "." and a missing field are also refused.
    std::vector<const char*> lines = {
        "level\n", "level", "level 40\n", "level 40 5\n", "level x 5 0\n", "level -1 5 0\n",
        "level 40 -5 0\n", "level 40 5 -1\n", "level 40 35792 0\n", "level 1073741824 5 0\n",
        "level 0 1 2147484\n", "level 40 5:x 0\n", "level 40 5: \n", "level 0 1 .\n", "level 0 1 -0.5\n",
    };
    for (const char* line : lines) {
        SetUp();
        EXPECT_EQ(run(line), "") << line;
        EXPECT_EQ(default_time_control.mode, TC_TIME_INCREMENT) << line;
        EXPECT_EQ(default_time_control.moves, 0) << line;
        EXPECT_EQ(default_time_control.time_ms, 300000) << line;
        EXPECT_EQ(default_time_control.increment_ms, 0) << line;
        EXPECT_EQ(position_stack[0].clock[WHITE].mode, TC_TIME_INCREMENT) << line;
    }
}

// st switches to fixed time per move but keeps the increment_ms that was already there (500). It
// writes both default_time_control and the records.
TEST_F(XboardCommandTest, StSetsFixedTimeAndIgnoresBadNumbers) {
    default_time_control.increment_ms = 500;
    run("st 10\n");
    EXPECT_EQ(default_time_control.mode, TC_FIXED_TIME);
    EXPECT_EQ(default_time_control.time_ms, 10000);
    EXPECT_EQ(position_stack[0].clock[BLACK].mode, TC_FIXED_TIME);
    EXPECT_EQ(position_stack[0].clock[BLACK].time_ms, 10000);
    EXPECT_EQ(position_stack[0].clock[BLACK].increment_ms, 500);
    // 2147484 s times 1000 overflows int32. Every bad form leaves the 10000 ms from "st 10".
    for (const char* line : {"st\n", "st", "st -1\n", "st x\n", "st 2147484\n", "st .\n", "st -0.5\n"}) {
        EXPECT_EQ(run(line), "") << line;
        EXPECT_EQ(default_time_control.time_ms, 10000) << line;
    }
    // Decimal seconds, to the millisecond.
    run("st 0.5\n");
    EXPECT_EQ(default_time_control.time_ms, 500);
    EXPECT_EQ(position_stack[0].clock[WHITE].time_ms, 500);
    run("st 2.25\n");
    EXPECT_EQ(default_time_control.time_ms, 2250);
}

// At ply 0 there is nothing to take back, so undo and remove change neither the ply, the side to
// move nor the key.
TEST_F(XboardCommandTest, UndoAndRemoveNeedTheMovesTheyTakeBack) {
    const uint64_t start_key = current_record().hash_key;
    run("undo\n");
    run("remove\n");
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(side_to_move, WHITE);
    EXPECT_EQ(current_record().hash_key, start_key);

    // search_ply goes back to 0 after make_move so the move stands as a game move at the root, as
    // in the other tests.
    make_move(move_from(E2, E4));
    search_ply = 0;
    // remove takes two plies and only one exists, so it does nothing. undo then takes the single
    // ply back, and the position must match its derived state again.
    run("remove\n");
    EXPECT_EQ(game_ply, 1);
    run("undo\n");
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(search_ply, 0);
    EXPECT_EQ(current_record().hash_key, start_key);
    EXPECT_EQ(position_mismatch(), "");
}

// From three plies, undo leaves two and remove leaves none. Each take-back clears game_over and
// book_miss_count, which are set again before each one.
TEST_F(XboardCommandTest, TakingBackAFinishedGameLetsItGoOn) {
    make_move(move_from(E2, E4));
    make_move(move_from(E7, E5));
    make_move(move_from(G1, F3));
    search_ply = 0;
    for (const char* line : {"undo\n", "remove\n"}) {
        game_over = 1;
        book_miss_count = 3;
        run(line);
        EXPECT_EQ(game_over, 0) << line;
        EXPECT_EQ(book_miss_count, 0) << line;
    }
    EXPECT_EQ(game_ply, 0);
}

TEST_F(XboardCommandTest, MovesOfAGameOfAnyLengthAreMade) {
    // The knights go out and back, so every fourth ply returns to the start and the moves stay
    // legal forever.
    static const char* const cycle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    // Three times MAX_GAME_PLIES plies are played. The stack index game_ply stays below
    // MAX_GAME_PLIES while game_plies() counts them all.
    for (int32_t i = 0; i < 3 * MAX_GAME_PLIES; ++i) {
        const std::string move = cycle[i % 4];
        // The legal list is rebuilt before each received move, since the move is checked against
        // it.
        collect_legal_moves();
        ASSERT_EQ(run("usermove " + move + "\n"), "made move " + move + "\n\n") << i;
    }
    EXPECT_EQ(game_plies(), 3 * MAX_GAME_PLIES);
    EXPECT_LE(game_ply, MAX_GAME_PLIES - 1);
}

TEST_F(XboardCommandTest, ArgumentsNeverReadPastTheLine) {
    // Every answer ends its line, also without an argument to end it.
    EXPECT_EQ(run("ping"), "pong \n");
    EXPECT_EQ(run("ping\n"), "pong \n");
    EXPECT_EQ(run("ping 7\n"), "pong 7\n");
    EXPECT_EQ(run("ping 7"), "pong 7\n");
    EXPECT_EQ(run("ping 7\r\n"), "pong 7\r\n");
    collect_legal_moves();
    for (const char* line : {"usermove", "usermove\n", "usermove e2e5", "usermove e2e5\n"}) {
        const std::string out = run(line);
        // The move text starts at index 9, after "usermove ". For plain "usermove" (8 characters),
        // min(9, 8) gives an empty text. So "usermove e2e5" must end in "\nIllegal move: e2e5\n"
        // and bare "usermove" in "\nIllegal move: \n".
        const std::string text = std::string(line).substr(std::min<size_t>(9, std::strlen(line)));
        const std::string tail = "\nIllegal move: " + (text.empty() || text.back() != '\n' ? text + "\n" : text);
        // Only the output's tail is compared, and min keeps substr in range when the output is
        // shorter than the tail.
        EXPECT_EQ(out.substr(out.size() - std::min(out.size(), tail.size())), tail) << line;
    }
    EXPECT_EQ(run("ics"), "");
    EXPECT_EQ(ics_mode, 0);
    // setboard without a FEN is refused as an EPD error and leaves force mode on.
    EXPECT_EQ(run("setboard"), "Error in EPD line1\n");
    EXPECT_EQ(force_mode, 1);
}

TEST_F(XboardCommandTest, FeatureListAndIcsAnnouncement) {
    const std::string name = std::string(ENGINE_NAME) + " " + ENGINE_VERSION;
    const std::string features = run("protover 2\n");
    // The name is sent before "feature done=1". "feature done=0" opens the list only when the
    // release flag is off.
    EXPECT_NE(features.find("feature myname=\"" + name + "\"\nfeature done=1\n"), std::string::npos);
    EXPECT_EQ(features.find("feature done=0\n") == 0, !kRelease043);
    // Any host name turns ICS mode on and gets a tellics line naming the engine; "ics -" turns it
    // off again.
    EXPECT_EQ(run("ics chessclub.com\n"),
              std::string("tellics set 1 ") + ENGINE_NAME + " version " + ENGINE_VERSION + "\n");
    EXPECT_EQ(ics_mode, 1);
    EXPECT_EQ(run("computer\n"), "");
    EXPECT_EQ(ics_computer, 1);
    run("ics -\n");
    EXPECT_EQ(ics_mode, 0);
}

// The variants played are taken in silence; any other is refused with the
// command as received, without its line end.
TEST_F(XboardCommandTest, VariantsPlayedAndRefused) {
    // The variants feature lists fischerandom only in a Chess960 build.
    const std::string features = run("protover 2\n");
    const std::string played = kChess960 ? "normal,fischerandom" : "normal";
    EXPECT_NE(features.find("\nfeature variants=\"" + played + "\"\n"), std::string::npos);
    const std::string fischerandom_answer = kChess960 ? "" : "Error (unsupported variant): variant fischerandom\n";
    // The refusal quotes the line with "\r" and "\n" removed. A prefix such as "nor" and a missing
    // name are refused like an unknown variant.
    const struct {
        const char* line;
        std::string answer;
    } cases[] = {
        {"variant normal\n", ""},
        {"variant normal\r\n", ""},
        {"variant fischerandom\n", fischerandom_answer},
        {"variant suicide\n", "Error (unsupported variant): variant suicide\n"},
        {"variant suicide\r\n", "Error (unsupported variant): variant suicide\n"},
        {"variant normal960\n", "Error (unsupported variant): variant normal960\n"},
        {"variant nor\n", "Error (unsupported variant): variant nor\n"},
        {"variant", "Error (unsupported variant): variant\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.line), c.answer) << c.line;
}

TEST_F(XboardCommandTest, ModeCommands) {
    // go clears force mode and gives the engine the side to move, Black after e2e4.
    run("force\n");
    EXPECT_EQ(force_mode, 1);
    EXPECT_EQ(engine_active, 0);
    make_move(move_from(E2, E4));
    search_ply = 0;
    run("go\n");
    EXPECT_EQ(force_mode, 0);
    EXPECT_EQ(engine_active, 1);
    EXPECT_EQ(engine_black, 1);
    EXPECT_EQ(engine_white, 0);
    // analyze turns off force mode and the engine's own book; exit leaves analysis silently.
    run("analyze\n");
    EXPECT_EQ(analyze_mode, 1);
    EXPECT_EQ(use_own_book, 0);
    EXPECT_EQ(force_mode, 0);
    EXPECT_EQ(run("exit\n"), "");
    EXPECT_EQ(analyze_mode, 0);
    run("easy\n");
    EXPECT_EQ(easy_mode, 1);
    run("hard\n");
    EXPECT_EQ(easy_mode, 0);
    run("nopost\n");
    EXPECT_EQ(post_mode, 0);
    // These lines, including empty and whitespace-only ones, are taken without any answer.
    for (const char* line : {"random\n", "draw\n", "result 1-0\n", "accepted ping\n", "rejected x\n", "?\n", "\n",
                             " \t\r\n", ""})
        EXPECT_EQ(run(line), "") << line;
}

// A line that no command takes gets the protocol's error, so that neither a
// person at a terminal nor a GUI waits for an answer that never comes.
TEST_F(XboardCommandTest, UnknownCommandsAreAnswered) {
    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {"foo\n", "Error (unknown command): foo\n"},
        {"e4\n", "Error (unknown command): e4\n"},
        {"sd 4\n", "Error (unknown command): sd 4\n"},
        {"help\n", "Error (unknown command): help\n"},
        {"Xboard", "Error (unknown command): Xboard\n"},
    };
    // The key is compared so that no refused line, even a move-like "e4", touched the board.
    const uint64_t key = current_record().hash_key;
    for (const auto& c : cases) EXPECT_EQ(run(c.line), c.answer) << c.line;
    EXPECT_EQ(current_record().hash_key, key);
}

// A bare coordinate move is read as "usermove" reads it.
TEST_F(XboardCommandTest, BareMovesAreReceivedMoves) {
    // Force mode keeps the engine from answering, so each move's output is just the "made move"
    // line.
    force_mode = 1;
    collect_legal_moves();
    EXPECT_EQ(run("e2e4\n"), "made move e2e4\n\n");
    collect_legal_moves();
    EXPECT_EQ(run("e7e5\n"), "made move e7e5\n\n");
    EXPECT_EQ(game_ply, 2);
    EXPECT_EQ(board[E5], BLACK_PAWN);
    collect_legal_moves();
    // e2e4 is no longer legal. The answer may have text before the refusal, so it is cut from the
    // last "Illegal".
    const std::string refused = run("e2e4\n");
    EXPECT_EQ(refused.substr(refused.rfind("Illegal")), "Illegal move: e2e4\n");
    EXPECT_EQ(game_ply, 2);
    setup("8/4P1k1/8/8/8/8/8/4K3 w");
    collect_legal_moves();
    // A lowercase promotion letter is read, and n gives a knight.
    EXPECT_EQ(run("e7e8n\n"), "made move e7e8n\n\n");
    EXPECT_EQ(board[E8], WHITE_KNIGHT);
}

// After a set-up that was refused the board is not the GUI's: the engine
// neither searches nor makes moves there until a set-up succeeds.
TEST_F(XboardCommandTest, RefusedSetUpLeavesNoPositionToPlay) {
    // In the first FEN the rook on e2 gives check to the king on e8 with White to move. The second
    // has a pawn on the first rank. The third has a bad side-to-move field, so it fails while
    // being read.
    const struct {
        const char* fen;
        const char* answer;
    } refusals[] = {
        {"setboard 4k3/8/8/8/8/8/4R3/4K3 w - - 0 1\n", "tellusererror Illegal position\n"},
        {"setboard 4k3/8/8/8/8/8/8/4K2P w\n", "tellusererror Illegal position\n"},
        {"setboard 4k3/8/8/8/8/8/8/4K3 x\n", "Error in EPD line3\n"},
    };
    for (const auto& r : refusals) {
        // new clears the previous refusal, so each case starts from a playable board.
        run("new\n");
        collect_legal_moves();
        EXPECT_EQ(run(r.fen), r.answer) << r.fen;
        EXPECT_TRUE(position_refused);
        EXPECT_EQ(force_mode, 1);
        const uint64_t key = current_record().hash_key;
        // go, usermove, a bare move and analyze are each refused with their own line quoted. undo
        // answers nothing and leaves the key as it was.
        EXPECT_EQ(run("go\n"), "Error (illegal position): go\n");
        EXPECT_EQ(force_mode, 1);
        EXPECT_EQ(engine_active, 0);
        EXPECT_EQ(run("usermove b1c3\n"), "Illegal move (illegal position): b1c3\n");
        EXPECT_EQ(run("b1c3\n"), "Illegal move (illegal position): b1c3\n");
        EXPECT_EQ(run("undo\n"), "");
        EXPECT_EQ(current_record().hash_key, key);
        EXPECT_EQ(run("analyze\n"), "Error (illegal position): analyze\n");
        run("exit\n");
    }
    // A good set-up ends it, and so does a new game.
    EXPECT_EQ(run("setboard 4k3/8/8/8/8/8/4P3/4K3 w\n"), "");
    EXPECT_FALSE(position_refused);
    collect_legal_moves();
    EXPECT_EQ(run("usermove e2e4\n"), "made move e2e4\n\n");
    // The checking-rook FEN is refused again, and new alone ends the refusal before go plays.
    run("setboard 4k3/8/8/8/8/8/4R3/4K3 w\n");
    run("new\n");
    EXPECT_FALSE(position_refused);
    EXPECT_EQ(run("go\n"), "");
    EXPECT_EQ(engine_white, 1);
}

// Outside a search a received move is the game's next move, whatever ponder
// state an earlier search left behind.
TEST_F(XboardCommandTest, MoveOutsideASearchIsAlwaysMade) {
    // A stale PONDER_HIT and predicted move are ignored because command_in_search is 0. The move
    // is made and the engine is made active.
    predicted_move = move_from(D2, D4);
    ponder_state = PONDER_HIT;
    collect_legal_moves();
    EXPECT_EQ(run("usermove e2e4\n"), "made move e2e4\n\n");
    EXPECT_EQ(game_ply, 1);
    EXPECT_EQ(board[E4], WHITE_PAWN);
    EXPECT_EQ(engine_active, 1);
    // The ponder state set above is put back.
    ponder_state = PONDER_NONE;
}

TEST_F(XboardCommandTest, MovesInsideASearchFollowTheSearch) {
    collect_legal_moves();
    predicted_move = move_from(E2, E4);
    ponder_state = PONDER_ACTIVE;
    // Inside a search, a move equal to predicted_move turns the ponder into a hit and lets the
    // search go on.
    command_in_search = 1;
    EXPECT_EQ(run("usermove e2e4\n"), "Correct move predicted!\n");
    EXPECT_EQ(ponder_state, PONDER_HIT);
    EXPECT_EQ(abort_search, 0);

    ponder_state = PONDER_ACTIVE;
    // A different move aborts the search and is left in user_move, not made.
    EXPECT_EQ(run("usermove d2d4\n"), "Failed to predict move.\n");
    EXPECT_EQ(ponder_state, PONDER_NONE);
    EXPECT_EQ(abort_search, 1);
    EXPECT_EQ(user_move.to, D4);

    abort_search = 0;
    // While analysing, a received move is taken silently and also aborts, and the game stays at
    // ply 0.
    analyze_mode = 1;
    EXPECT_EQ(run("usermove g1f3\n"), "");
    EXPECT_EQ(abort_search, 1);
    EXPECT_EQ(user_move.to, F3);
    EXPECT_EQ(game_ply, 0);
    command_in_search = 0;
    analyze_mode = 0;
}

// A ponder search began with a minute on the engine's clock; the GUI's
// clock, sent while it ran, says 0.4 s when the expected move arrives. The
// search on it must plan for the 0.4 s, and an increment is the opponent's
// for the move just made, not the engine's.
TEST_F(XboardCommandTest, PonderHitPlaysOnTheClockSentLast) {
    struct Case {
        const char* level;
        int64_t target_before, target, hard;
    };
    // Each case gives the target before the ponder hit, then the target and hard limit once the
    // 400 ms clock applies.
    const Case cases[] = {
        {"level 0 1 0\n", 1200, 8, 33},
        {"level 0 1 10\n", 4250, 300, 300},
    };
    for (const Case& c : cases) {
        run("new\n");
        run(c.level);
        // e4 e5 and the predicted Nf3 are played with 0 ms charged. The Black engine's clock at
        // root stays at the level's full 60000 ms for the first budget.
        for (const Move& m : {move_from(E2, E4), move_from(E7, E5)}) {
            make_move(m);
            search_ply = 0;
            charge_clock(0);
        }
        collect_legal_moves();
        predicted_move = move_from(G1, F3);
        make_move(predicted_move);
        search_ply = 0;
        charge_clock(0);
        const int32_t root = game_ply;
        set_time_budget();
        EXPECT_EQ(target_time_ms, c.target_before) << c.level;
        // Two plies into the ponder search, where the input poll runs.
        make_move(move_from(B8, C6));
        make_move(move_from(F1, B5));
        ponder_state = PONDER_ACTIVE;
        command_in_search = 1;
        // "time 40" is 400 ms. The check below shows it lands in the root record's Black clock,
        // not in the records two plies deeper.
        EXPECT_EQ(run("time 40\n"), "");
        EXPECT_EQ(run("usermove g1f3\n"), "Correct move predicted!\n");
        EXPECT_EQ(position_stack[root].clock[BLACK].time_ms, 400) << c.level;
        EXPECT_EQ(target_time_ms, c.target) << c.level;
        EXPECT_EQ(hard_limit_ms, c.hard) << c.level;
        command_in_search = 0;
        ponder_state = PONDER_NONE;
    }
}

// The GUI's result ends the game: "go" gets it back instead of a move, a
// move of the opponent's is only recorded, and a new set-up ends it.
TEST_F(XboardCommandTest, ResultEndsTheGame) {
    // The result text is kept, and go answers with it, "\r" removed, instead of searching.
    EXPECT_EQ(run("result 1/2-1/2 {Draw by repetition}\r\n"), "");
    EXPECT_EQ(game_over, 1);
    EXPECT_EQ(run("go\n"), "1/2-1/2 {Draw by repetition}\n");
    // A result with no text still ends the game, and go then answers nothing.
    EXPECT_EQ(run("result\n"), "");
    EXPECT_EQ(run("go\n"), "");
    EXPECT_EQ(game_over, 1);
    EXPECT_EQ(run("new\n"), "");
    EXPECT_EQ(game_over, 0);
    // Inside a search the result stops it.
    command_in_search = 1;
    run("result 0-1\n");
    EXPECT_EQ(abort_search, 1);
    command_in_search = 0;
    // A successful setboard also clears game_over.
    EXPECT_EQ(run("setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n"), "");
    EXPECT_EQ(game_over, 0);
}

}  // namespace
