/*
 * Tests the UCI front end by passing single command lines to uci_handle_command and checking what
 * is printed and which globals each command sets. The commands covered include the position with
 * its moves, the clocks that "go" writes, the bestmove and ponder text built from the principal
 * variation, and each setoption. UciTest puts the engine in UCI mode and replaces the search with
 * think_hook, so "go" returns at once. UciInputTest adds a pipe on standard input. It checks which
 * lines poll_input answers during a search, which ones stop the search, and which ones it holds to
 * run in order once the search ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/move_text.h"
#include "frontend/game_setup.h"
#include "frontend/input.h"
#include "frontend/protocol_state.h"
#include "frontend/seams.h"
#include "frontend/uci.h"
#include "search/control.h"
#include "search/think.h"
#include "search/tt.h"
#include "settings.h"
#include "support/batch_hooks.h"
#include "support/fresh_engine.h"
#include "support/positions.h"
#include "support/settings_snapshot.h"
#include "support/stdin_pipe.h"

namespace {

// The line in a buffer of exactly its own size, so that a read past its end
// shows under the address sanitizer.
std::string run(const std::string& line) {
    // Size plus one leaves room only for the terminating zero, with no slack behind it.
    const auto exact = std::make_unique<char[]>(line.size() + 1);
    std::memcpy(exact.get(), line.c_str(), line.size() + 1);
    return output_of([&] { uci_handle_command(exact.get()); });
}

std::string fen_of_board() {
    std::string text;
    for (int32_t rank = 7; rank >= 0; --rank)
        for (int32_t file = 0; file < 8; ++file) text += " PNBRQKpnbrqk"[board[square_of(file, rank)]];
    return text;
}

class UciTest : public FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        // As "uci" leaves them.
        uci_mode = 1;
        // poll_input hands lines that arrive during a search to the UCI handler through this seam;
        // UciInputTest depends on it.
        line_in_search_seam = uci_handle_line_in_search;
        uci_move_text = 1;
        // A search as short as can be: it starts, as every search does, unstopped.
        think_hook = [] { abort_search = 0; };
    }
};

TEST(FindUciCommand, FirstWordOverItsLengthWithCase) {
    struct Case {
        const char* line;
        int32_t id;
    };
    const std::vector<Case> cases = {
        {"quit\n", UCI_QUIT},
        {"quitting\n", UCI_QUIT},
        {"debug on\n", UCI_DEBUG_ON},
        {"debug off\n", UCI_DEBUG_OFF},
        {"debug\n", UCI_NONE},
        {"isready\n", UCI_ISREADY},
        {"position startpos\n", UCI_POSITION},
        {"ucinewgame\n", kRelease043 ? UCI_NONE : UCI_NEWGAME},
        {"showpos\n", kRelease043 ? UCI_SHOWPOS : UCI_NONE},
        {"go\n", UCI_GO},
        {"go infinite\n", UCI_GO},
        {"setoption name Hash value 8\n", UCI_SETOPTION},
        {"setoption Hash\n", UCI_NONE},
        {"uci\n", UCI_NONE},
        {"stop\n", UCI_NONE},
        {"ponderhit\n", UCI_NONE},
        {"Quit\n", UCI_NONE},
        {"", UCI_NONE},
        {"g", UCI_NONE},
    };
    // A line matches when it begins with the command's text, compared by case: "quitting" counts
    // as quit and "Quit" does not. "debug" needs its on or off, and "setoption" needs "name".
    // ucinewgame and showpos are each known in only one build.
    for (const Case& c : cases) EXPECT_EQ(find_uci_command(c.line), c.id) << c.line;
}

TEST_F(UciTest, Identity) {
    std::vector<std::string> lines = {
        std::string("id name ") + (kChess960 ? "Veltrun FRC " : "Veltrun ") + (kRelease043 ? "0.4.3" : "0.4.8"),
        "id author Pell Vantrop",
        kRelease043 ? "option name Hash type spin default 2 min 1 max 200"
                    : "option name Hash type spin default 2 min 1 max 800",
        "option name Style type combo default Active var Normal var Active var Aggressive var Suicidal",
        kRelease043 ? "option name Selectivity type spin default 2 min 0 max 5"
                    : "option name Selectivity type spin default 6 min 0 max 10",
        "option name Checks in qsearch type check default true",
        "option name Nullmove reduction factor type spin default 3 min 1 max 3",
        "option name Internal iterative deepening type check default true",
    };
    // The option list depends on two build flags: the Chess960 build adds three combo options in
    // place of OwnBook, and the newer release adds UCI_ShowCurrLine.
    if (kChess960) {
        lines.push_back("option name FRC type combo default aware var aware");
        lines.push_back("option name FrcCode type combo default O-O/O-O-O var O-O/O-O-O var k trailing");
        lines.push_back("option name EncodeWhen type combo default short FRC var short FRC var new FRC var always");
    } else {
        lines.push_back("option name OwnBook type check default false");
    }
    if (!kRelease043) lines.push_back("option name UCI_ShowCurrLine type check default false");
    lines.push_back("uciok");
    std::string expected;
    for (const std::string& l : lines) expected += l + "\n";
    EXPECT_EQ(output_of(uci_print_identity), expected);

    // Only the OwnBook default follows a setting.
    ownbook_default = 1;
    // Changing selectivity_level must not change its printed default, while ownbook_default
    // changes the OwnBook line.
    selectivity_level = 1;
    const std::string with_book = output_of(uci_print_identity);
    ownbook_default = 0;
    // The Chess960 build prints no OwnBook line, so its expected text stays as it was.
    if (!kChess960) {
        const size_t at = expected.find("default false\n");
        // "default false" is 13 characters, so the newline after it is kept.
        expected.replace(at, 13, "default true");
    }
    EXPECT_EQ(with_book, expected);
}

TEST_F(UciTest, SimpleCommands) {
    EXPECT_EQ(run("isready\n"), "readyok\n");
    // Outside a search, uci, stop and ponderhit are accepted silently, and ponderhit does not
    // touch a ponder_state that is already none.
    EXPECT_EQ(run("uci\n"), "");
    EXPECT_EQ(run("stop\n"), "");
    EXPECT_EQ(run("ponderhit\n"), "");
    EXPECT_EQ(ponder_state, PONDER_NONE);
    EXPECT_EQ(run("foo\n"), "");
    EXPECT_EQ(run(""), "");
    EXPECT_EQ(run("debug on\n"), "");
    EXPECT_EQ(uci_debug, 1);
    EXPECT_EQ(run("isready\n"), "engine recieved command: isready\nreadyok\n");
    // A last line without its line end is echoed on a line of its own.
    EXPECT_EQ(run("isready"), "engine recieved command: isready\nreadyok\n");
    // The echo comes before the switch, so "debug off" is itself still echoed.
    EXPECT_EQ(run("debug off\n"), "engine recieved command: debug off\n");
    EXPECT_EQ(run("isready\n"), "readyok\n");
    // quit exits with code 0; the death test runs it in a child process.
    EXPECT_EXIT(run("quit\n"), testing::ExitedWithCode(0), "");
}

TEST_F(UciTest, NewGameClearsTheTableAndShowposShowsTheBoard) {
    // Stores an entry under the current key, so the probe shows whether ucinewgame emptied the
    // table. Only the newer build clears it, and only the 0.4.3 build prints anything for showpos.
    tt_store_lower(60, 0, 5, 0);
    const uint64_t key = current_record().hash_key;
    const std::string out = run("ucinewgame\n");
    EXPECT_EQ(tt_probe_key(key) != nullptr, kRelease043);
    EXPECT_EQ(out, "");
    const std::string board_text = run("showpos\n");
    EXPECT_EQ(board_text.empty(), !kRelease043);
    // Clears the table so the stored entry cannot reach later tests.
    tt_clear();
}

// ---------------------------------------------------------------------------
// "position"

TEST_F(UciTest, PositionStartposAndItsMoves) {
    run("position startpos moves e2e4 e7e5\n");
    EXPECT_EQ(game_ply, 2);
    EXPECT_EQ(board[sq("e4")], WHITE_PAWN);
    EXPECT_EQ(board[sq("e5")], BLACK_PAWN);
    // Applying the moves leaves search_ply at zero.
    EXPECT_EQ(search_ply, 0);

    // "moves" is looked for only right after "startpos" and one blank.
    run("position startpos  moves e2e4\n");
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(board[sq("e2")], WHITE_PAWN);
    run("position startpos moves e2e4\n");
    // A bare startpos drops the moves of the line before it.
    run("position startpos\n");
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(fen_of_board(), "rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR");
    // Tabs and a Windows line end between and after the moves.
    run("position startpos moves g1f3\tg8f6  b1c3\r\n");
    EXPECT_EQ(game_ply, 3);
}

TEST_F(UciTest, PositionFenAndItsMoves) {
    // The text gives only placement and side to move; the moves are still applied after it.
    run("position fen 8/8/8/8/8/8/8/K6k w - moves a1a2\n");
    EXPECT_EQ(game_ply, 1);
    EXPECT_EQ(board[sq("a2")], WHITE_KING);
    EXPECT_EQ(side_to_move, BLACK);
    run("position fen 4k3/8/8/8/8/8/8/4K2R b K - 0 1\n");
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(side_to_move, BLACK);
    EXPECT_EQ(board[sq("h1")], WHITE_ROOK);

    // A shorter text after a long one is read on its own.
    run("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4\n");
    EXPECT_EQ(game_ply, 1);
    run("position fen 8/8/8/8/8/8/8/K6k b\n");
    EXPECT_EQ(side_to_move, BLACK);
    EXPECT_EQ(board[sq("a1")], WHITE_KING);
    EXPECT_EQ(board[sq("e2")], EMPTY);
}

TEST_F(UciTest, PositionWithAnIllegalMoveKeepsTheMovesBeforeIt) {
    // The second e2e4 is not legal for Black, so play stops there: the first move stays and d2d4
    // is never tried. The output starts with Black's legal list, where d7d5 is found, and ends
    // with the illegal-move line.
    const std::string out = run("position startpos moves e2e4 e2e4 d2d4\n");
    EXPECT_EQ(game_ply, 1);
    EXPECT_EQ(board[sq("d2")], WHITE_PAWN);
    EXPECT_EQ(out.rfind("Legal moves:\n", 0), 0u) << out;
    EXPECT_NE(out.find("\nd7d5\n"), std::string::npos);
    const std::string tail = "Engine received illegal move!\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

TEST_F(UciTest, PromotionLetterIsTheFifthCharacterOnly) {
    // Only the fifth character counts, so "nqq" promotes to a knight.
    run("position fen 7k/P7/8/8/8/8/8/K7 w - moves a7a8nqq\n");
    EXPECT_EQ(game_ply, 1);
    EXPECT_EQ(board[sq("a8")], WHITE_KNIGHT);
    // A very long token is cut, not written past its buffer.
    run("position fen 7k/P7/8/8/8/8/8/K7 w - moves a7a8r" + std::string(200, 'x') + " h8h7\n");
    EXPECT_EQ(game_ply, 2);
    EXPECT_EQ(board[sq("a8")], WHITE_ROOK);
}

// A text that cannot be set up leaves the position as it was and plays none
// of the moves meant for it.
TEST_F(UciTest, UnreadableFenPlaysNoMoves) {
    run("position startpos moves e2e4\n");
    // The text is refused before any move is tried, so no illegal-move line is printed and the
    // position after e2e4 stays.
    const std::string out = run("position fen 8/8/8/8 w - moves e7e5\n");
    EXPECT_NE(out.find("Error in EPD"), std::string::npos) << out;
    EXPECT_EQ(out.find("illegal"), std::string::npos) << out;
    EXPECT_EQ(game_ply, 1);
    EXPECT_EQ(board[sq("e7")], BLACK_PAWN);
}

// A position command that leaves the engine without the GUI's position (a
// FEN that cannot be read or cannot occur, a move that is not legal, neither
// "startpos" nor "fen") makes "go" answer with the empty move and no search;
// the next good position ends it.
TEST_F(UciTest, GoAfterARefusedPositionAnswersWithoutAMove) {
    int32_t searches = 0;
    // Counts calls of the stubbed search, so the test can show that a refused position never
    // reaches it.
    think_hook = [&searches] {
        abort_search = 0;
        ++searches;
    };
    const struct {
        const char* line;
        const char* printed;
    } refusals[] = {
        {"position fen 4k3/8/8/8/8/8/4R3/4K3 w - - 0 1\n", "info string Illegal position\n"},
        {"position fen 8/8/8/8/8/8/8/4K3 w\n", "info string Illegal position\n"},
        {"position fen 8/8/8/8 w - moves e7e5\n", "Error in EPD line2\n"},
        {"position startpos moves e2e4 e7e5 g1f3 e8e6 b8c6\n", "Engine received illegal move!\n"},
        {"position\n", ""},
        {"position somewhere\n", ""},
    };
    for (const auto& r : refusals) {
        // Each case starts from an accepted position, so the flag below was set by the case
        // itself.
        run("position startpos\n");
        EXPECT_FALSE(position_refused);
        const std::string out = run(r.line);
        ASSERT_GE(out.size(), std::strlen(r.printed)) << r.line;
        EXPECT_EQ(out.substr(out.size() - std::strlen(r.printed)), r.printed) << r.line;
        EXPECT_TRUE(position_refused) << r.line;
        // Both a timed and a depth-limited go answer with the empty move straight away.
        EXPECT_EQ(run("go movetime 1000\n"), "bestmove 0000\n") << r.line;
        EXPECT_EQ(run("go depth 3\n"), "bestmove 0000\n") << r.line;
    }
    EXPECT_EQ(searches, 0);
    // One accepted position clears the flag, and the next go searches once.
    run("position startpos moves e2e4\n");
    EXPECT_FALSE(position_refused);
    EXPECT_EQ(run("go depth 1\n").rfind("bestmove ", 0), 0u);
    EXPECT_EQ(searches, 1);
}

// Every fixed place of the line is read within it, however short it is.
TEST_F(UciTest, ShortPositionLinesStayWithinTheLine) {
    run("position startpos moves e2e4\n");
    for (const char* line : {"position", "position\n", "position ", "position s", "position star",
                             "position foo moves e2e4\n", "position startpos move", "position startpos moves",
                             "position startpos moves ", "position startpos moves e", "position startpos moves e2e"}) {
        // Each cut-off line is copied into an exact buffer by run, so any read past its end would
        // show under the sanitizer; the test also checks that no move is left played.
        run(line);
    }
    EXPECT_EQ(game_ply, 0);
    for (const char* line : {"position fen", "position fen\n", "position fen ", "position fe"}) run(line);
    EXPECT_EQ(game_ply, 0);
    // A text without castling or move fields is still read.
    run("position fen 8/8/8/8/8/8/8/K6k w");
    EXPECT_EQ(board[sq("a1")], WHITE_KING);
    run("position fen 8/8/8/8/8/8/8/K6k w moves");
    run("position fen 8/8/8/8/8/8/8/K6k w moves a1b1");
    // "moves" at the very end of the line plays nothing; with a move after it, the move is played.
    EXPECT_EQ(board[sq("b1")], WHITE_KING);
}

TEST_F(UciTest, OverlongFenIsCut) {
    // 124 characters and more: the text is cut to its first 123.
    const std::string fen = "8/8/8/8/8/8/8/K6k w" + std::string(200, ' ') + "x";
    const std::string out = run("position fen " + fen + " moves a1a2\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(board[sq("a2")], WHITE_KING);
}

// Knights going out and back: any number of legal moves.
std::string knight_dance(int32_t plies) {
    // Four plies bring both knights home, so repeating the cycle gives a legal game of any length.
    static const char* const cycle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::string moves;
    for (int32_t i = 0; i < plies; ++i) moves += std::string(" ") + cycle[i % 4];
    return moves;
}

// A game of any length is played whole, and the search answers for the
// side to move at its end.
TEST_F(UciTest, MovesOfAGameOfAnyLengthArePlayed) {
    // The lengths are one below MAX_GAME_PLIES, equal to it, and far past it, so a game longer
    // than the history limit must still be played to its last move.
    for (const int32_t plies : {MAX_GAME_PLIES - 1, MAX_GAME_PLIES, 5 * MAX_GAME_PLIES + 1}) {
        // After an even number of plies White is to move, so the last move is White's e2e4;
        // otherwise it is Black's e7e5.
        const bool white = plies % 2 == 0;
        EXPECT_EQ(run("position startpos moves" + knight_dance(plies) + (white ? " e2e4\n" : " e7e5\n")), "")
            << plies;
        EXPECT_EQ(game_plies(), plies + 1);
        EXPECT_EQ(side_to_move, white ? BLACK : WHITE);
        EXPECT_EQ(board[white ? E4 : E5], white ? WHITE_PAWN : BLACK_PAWN);
    }
}

// ---------------------------------------------------------------------------
// "go"

struct Clocks {
    TimeControl white;
    TimeControl black;
};

Clocks clocks_after_go(const std::string& line) {
    // Runs only the go-word reader, with no search, and returns the clocks it left in the current
    // record.
    uci_read_go_words(line.c_str());
    return {current_record().clock[WHITE], current_record().clock[BLACK]};
}

bool same(const TimeControl& a, const TimeControl& b) {
    return a.mode == b.mode && a.moves == b.moves && a.time_ms == b.time_ms && a.depth == b.depth &&
           a.increment_ms == b.increment_ms;
}

std::string show(const TimeControl& c) {
    char text[96];
    std::snprintf(text, sizeof text, "{%d,%d,%d,%d,%d}", c.mode, c.moves, c.time_ms, c.depth, c.increment_ms);
    return text;
}

TEST_F(UciTest, GoWordsWriteTheClocks) {
    const TimeControl base{TC_TIME_INCREMENT, 0, 300000, 0, 0};
    default_time_control = base;
    // Out-of-range numbers are clamped to the int32 limits, so this names the upper one.
    constexpr int32_t top = INT32_MAX;
    struct Case {
        const char* line;
        TimeControl white;
        TimeControl black;
        int32_t infinite;
        int32_t ponder;
    };
    // Each case gives the expected clocks for White and Black as mode, moves, time, depth and
    // increment. Shared words such as movestogo, depth and movetime set both clocks, while wtime,
    // winc, btime and binc set one side each. With movestogo -3, depth -2 and movetime -7,
    // negatives become zero and the last limit word decides the mode. In the overflow case times
    // clamp to either int32 limit, increments go no lower than zero, movestogo stops at half the
    // maximum and depth stops at 60.
    const std::vector<Case> cases = {
        {"go movestogo 20 wtime 60000 btime 60000\n", {4, 20, 60000, 0, 0}, {4, 20, 60000, 0, 0}, 0, 0},
        {"go wtime 61000 btime 59000 winc 1000 binc 2000\n", {0, 0, 61000, 0, 1000}, {0, 0, 59000, 0, 2000}, 0, 0},
        {"go btime 5000 wtime 7000\n", {0, 0, 7000, 0, 0}, {0, 0, 5000, 0, 0}, 0, 0},
        // A limit of zero, or below, is a limit: the engine answers at once.
        {"go wtime 0 btime 0\n", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, 0},
        {"go depth 0\n", {2, 0, 300000, 0, 0}, {2, 0, 300000, 0, 0}, 0, 0},
        {"go movetime 0\n", {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, 0, 0},
        {"go movestogo -3 depth -2 movetime -7\n", {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, 0, 0},
        {"go\n", base, base, 0, 0},
        {"go", base, base, 0, 0},
        {"go wtime", base, base, 0, 0},
        {"go wtime x btime -\n", base, base, 0, 0},
        {"go depth 7\n", {2, 0, 300000, 7, 0}, {2, 0, 300000, 7, 0}, 0, 0},
        {"go movetime 1500 movestogo 5\n", {1, 5, 1500, 0, 0}, {1, 5, 1500, 0, 0}, 0, 0},
        {"go movetime 1000 infinite\n", {3, 0, 1000, 0, 0}, {3, 0, 1000, 0, 0}, 1, 0},
        {"go infinite\n", {3, 0, 300000, 0, 0}, {3, 0, 300000, 0, 0}, 1, 0},
        {"go ponder wtime 1000 btime 2000\n", {0, 0, 1000, 0, 0}, {0, 0, 2000, 0, 0}, 0, PONDER_ACTIVE},
        {"go nodes 1000 mate 3 searchmoves e2e4\n", base, base, 0, 0},
        // Numbers that do not fit are taken as the nearest value the field allows.
        {"go wtime 99999999999999999999999 btime -99999999999 winc 4294967296 binc -5\n",
         {0, 0, top, 0, top}, {0, 0, INT32_MIN, 0, 0}, 0, 0},
        {"go movestogo 99999999999 depth 1000\n", {2, top / 2, 300000, 60, 0}, {2, top / 2, 300000, 60, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        // Both flags start opposite to what each case expects, so the checks prove that go wrote
        // them.
        infinite_search = 1 - c.infinite;
        ponder_state = c.ponder == 0 ? PONDER_ACTIVE : PONDER_NONE;
        const Clocks got = clocks_after_go(c.line);
        EXPECT_TRUE(same(got.white, c.white)) << c.line << " white " << show(got.white);
        EXPECT_TRUE(same(got.black, c.black)) << c.line << " black " << show(got.black);
        EXPECT_EQ(infinite_search, c.infinite) << c.line;
        EXPECT_EQ(ponder_state, c.ponder) << c.line;
    }
}

// Whatever the record held before, from an earlier search or a position that
// was there before, gives way to the default control.
TEST_F(UciTest, GoLeavesNothingOverFromAnEarlierPosition) {
    default_time_control = TimeControl{TC_MOVES_PER_CONTROL, 40, 120000, 0, 0};
    run("position startpos moves e2e4\n");
    // The moves, depth and increment stored here must all be replaced by what go and the default
    // give.
    current_record().clock[WHITE] = {TC_INFINITE, 3, 17, 9, 5};
    current_record().clock[BLACK] = {TC_FIXED_TIME, 0, -1, 0, 99};
    const Clocks got = clocks_after_go("go btime 9000\n");
    EXPECT_TRUE(same(got.white, {TC_MOVES_PER_CONTROL, 40, 120000, 0, 0})) << show(got.white);
    // Black takes its time from btime with the time-increment mode but keeps the 40 moves of the
    // default; White, named by no word, gets the whole default.
    EXPECT_TRUE(same(got.black, {TC_TIME_INCREMENT, 40, 9000, 0, 0})) << show(got.black);
}

// ---------------------------------------------------------------------------
// "bestmove"

std::string best_after(const std::vector<Move>& line) {
    // The stub search leaves the given line as the principal variation, which go then turns into
    // its bestmove text.
    think_hook = [line] {
        abort_search = 0;
        pv_length = static_cast<int32_t>(line.size());
        for (size_t i = 0; i < line.size(); ++i) pv[i] = line[i];
    };
    return run("go\n");
}

TEST_F(UciTest, BestMoveAndPonderMove) {
    setup("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    const Move castle = move_from(sq("e1"), sq("g1"));
    const Move reply = move_from(sq("e8"), sq("d7"));
    const std::string castle_text = kChess960 ? "O-O" : "e1g1";
    // The castling text depends on the build: O-O with Chess960, the king's squares otherwise.
    EXPECT_EQ(best_after({castle, reply}), "bestmove " + castle_text + " ponder e8d7\n");
    // A line of one move has no expected reply.
    EXPECT_EQ(best_after({castle}), "bestmove " + castle_text + "\n");
    // A reply that is not legal after the move is not offered.
    EXPECT_EQ(best_after({castle, move_from(sq("e8"), sq("e7")), reply}), "bestmove " + castle_text + " ponder e8e7\n");
    EXPECT_EQ(best_after({castle, move_from(sq("e8"), sq("e2"))}), "bestmove " + castle_text + "\n");
    // Building the text does not leave the best move played on the board.
    EXPECT_EQ(game_ply, 0);
}

TEST_F(UciTest, BestMoveWithoutAUsableLine) {
    setup("7k/8/8/8/8/8/8/K7 w - - 0 1");
    // No line at all, or one from another position: a legal move all the same.
    EXPECT_EQ(best_after({}), "bestmove a1b1\n");
    // a1b1 is what is printed in this position when the line cannot be used.
    EXPECT_EQ(best_after({move_from(sq("e2"), sq("e4")), move_from(sq("e7"), sq("e5"))}), "bestmove a1b1\n");
}

TEST_F(UciTest, BestMoveWithNoLegalMove) {
    // Black has no legal move in both: stalemated in the first, mated in the second. Either way
    // the answer is the empty move.
    for (const char* fen : {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1"}) {
        setup(fen);
        EXPECT_EQ(best_after({move_from(sq("e2"), sq("e4"))}), "bestmove 0000\n") << fen;
        EXPECT_EQ(best_after({}), "bestmove 0000\n") << fen;
    }
}

TEST_F(UciTest, PromotionInTheBestMove) {
    setup("7k/P7/8/8/8/8/8/K7 w - - 0 1");
    // The promotion letter is upper case in the 0.4.3 build and lower case in the newer one.
    const std::string expected = kRelease043 ? "bestmove a7a8Q\n" : "bestmove a7a8q\n";
    EXPECT_EQ(best_after({move_from(sq("a7"), sq("a8"), WHITE_QUEEN)}), expected);
}

// ---------------------------------------------------------------------------
// "setoption"

TEST_F(UciTest, SetOptions) {
    struct Case {
        const char* line;
        int32_t* setting;
        int32_t before;
        int32_t after;
    };
    // Option names and values are read regardless of case. Numbers are clamped to the option's
    // range, with a build-dependent top for Selectivity. An unreadable or missing value keeps the
    // old setting. Style names are matched by their start, and an unknown style keeps the old
    // value. Short forms of true and false are taken. Plain "Nullmove" switches the reduction
    // between 0 and 3, and its factor is clamped to 1 to 3.
    const std::vector<Case> cases = {
        {"setoption name Selectivity value 4\n", &selectivity_level, 6, 4},
        {"setoption name selectivity VALUE 0\n", &selectivity_level, 6, 0},
        {"setoption name Selectivity value 99\n", &selectivity_level, 6, kRelease043 ? 5 : 10},
        {"setoption name Selectivity value -4\n", &selectivity_level, 6, 0},
        {"setoption name Selectivity value 99999999999999999999\n", &selectivity_level, 6, kRelease043 ? 5 : 10},
        {"setoption name Selectivity value x\n", &selectivity_level, 6, 6},
        {"setoption name Selectivity value", &selectivity_level, 6, 6},
        {"setoption name Style value Normal\n", &playing_style, 1, 0},
        {"setoption name Style value Active\n", &playing_style, 0, 1},
        {"setoption name style value aggres\n", &playing_style, 1, 2},
        {"setoption name Style value Suicidal\n", &playing_style, 1, 3},
        {"setoption name Style value Wild\n", &playing_style, 1, 1},
        {"setoption name OwnBook value true\n", &use_own_book, 0, 1},
        {"setoption name OwnBook value false\n", &use_own_book, 1, 0},
        {"setoption name Checks in qsearch value false\n", &qsearch_checks, 1, 0},
        {"setoption name Checks in qsearch value fals\n", &qsearch_checks, 1, 0},
        {"setoption name Checks in qsearch value true\n", &qsearch_checks, 0, 1},
        {"setoption name Internal iterative deepening value false\n", &iid_enabled, 1, 0},
        {"setoption name Internal iterative deepening value true\n", &iid_enabled, 0, 1},
        {"setoption name Nullmove value fal\n", &null_reduction, 3, 0},
        {"setoption name Nullmove value tru\n", &null_reduction, 0, 3},
        {"setoption name Nullmove reduction factor value 2\n", &null_reduction, 3, 2},
        {"setoption name Nullmove reduction factor value 9\n", &null_reduction, 1, 3},
        {"setoption name Nullmove reduction factor value 0\n", &null_reduction, 3, 1},
        {"setoption name Nullmove reduction factor value\n", &null_reduction, 2, 2},
        {"setoption name UCI_ShowCurrLine value false\n", &show_curr_line, 1, kRelease043 ? 1 : 0},
    };
    for (const Case& c : cases) {
        *c.setting = c.before;
        EXPECT_EQ(run(c.line), "") << c.line;
        EXPECT_EQ(*c.setting, c.after) << c.line;
    }
}

// Lines that name no option of this program are answered with nothing and
// change no setting. Release 0.4.3's selectivity margin set a value that
// nothing read; it is one of them now.
TEST_F(UciTest, LinesOfNoOptionChangeNothing) {
    for (const char* line : {"setoption name Selectivity margin value 7\n", "setoption name FRC value aware\n",
                             "setoption name EncodeWhen value always\n", "setoption name Unknown value 3\n",
                             "setoption name Hashes\n", "setoption name", "setoption name "}) {
        // Takes a full snapshot of the settings, so any change a line makes shows in the
        // comparison.
        const SettingValues before = setting_values();
        const int32_t own_book = use_own_book;
        EXPECT_EQ(run(line), "") << line;
        EXPECT_EQ(changed_settings(before), SettingValues{}) << line;
        EXPECT_EQ(use_own_book, own_book) << line;
    }
}

TEST_F(UciTest, NullmoveFactorSetsTheLowReductionToo) {
    // A factor of 3 keeps the low reduction at 2; at 1 or 2 both values are equal.
    for (const auto& [value, high, low] : {std::tuple{1, 1, 1}, std::tuple{2, 2, 2}, std::tuple{3, 3, 2}}) {
        run("setoption name Nullmove reduction factor value " + std::to_string(value) + "\n");
        EXPECT_EQ(null_reduction, high);
        EXPECT_EQ(null_reduction_low, low);
    }
    run("setoption name Nullmove value false\n");
    // Switching null move off sets the low reduction to zero, and switching it on sets it back to
    // 2.
    EXPECT_EQ(null_reduction_low, 0);
    run("setoption name Nullmove value true\n");
    EXPECT_EQ(null_reduction_low, 2);
}

TEST_F(UciTest, ShowCurrLineIsAnnounced) {
    const std::string out = run("setoption name UCI_ShowCurrLine value true\n");
    EXPECT_EQ(out, kRelease043 ? "" : "currline enabled.\n");
    EXPECT_EQ(show_curr_line, kRelease043 ? 0 : 1);
    // Turned off again so later tests do not print the current line.
    show_curr_line = 0;
}

TEST_F(UciTest, HashSizeMakesANewTable) {
    struct Case {
        const char* value;
        int32_t hash;
    };
    // In the newer build, values below the minimum fall back to this setting rather than to 1;
    // values above the maximum are clamped to 800, or to 200 in 0.4.3.
    fritz_hash_mb = 24;
    const std::vector<Case> cases = {
        {"8", 8},
        {"0", kRelease043 ? 1 : 24},
        {"1", kRelease043 ? 1 : 24},
        {"-5", kRelease043 ? 1 : 24},
        {"100000", kRelease043 ? 200 : 800},
        {"99999999999999999999999", kRelease043 ? 200 : 800},
        {"2", 2},
        {"x", 2},
    };
    for (const Case& c : cases) {
        // Marks a slot so the check below can show that the table was built again.
        tt_table[0].slot[0].key_lo = 5;
        run(std::string("setoption name Hash value ") + c.value + "\n");
        // For "x" the size stays at the value of the case before, 2.
        EXPECT_EQ(hash_mb, c.hash) << c.value;
        EXPECT_EQ(tt_bucket_count, tt_buckets_for_hash_mb(c.hash)) << c.value;
        // The table was made afresh, also for a value that could not be read.
        EXPECT_EQ(tt_table[0].slot[0].key_lo, 0u) << c.value;
    }
}

// ---------------------------------------------------------------------------
// Input during a search

class UciInputTest : public UciTest {
protected:
    void send(const std::string& text) const { input.send(text); }
    static std::string poll() { return output_of(poll_input); }
    StdinPipe input;
};

TEST_F(UciInputTest, AnswersAndStopsDuringASearch) {
    // An empty pipe prints nothing.
    EXPECT_EQ(poll(), "");
    send("isready\n");
    // isready is answered during a search, and the setoption line below runs at once.
    EXPECT_EQ(poll(), "readyok\n");
    send("setoption name Selectivity value 3\n");
    EXPECT_EQ(poll(), "");
    EXPECT_EQ(selectivity_level, 3);
    // ponderhit only moves an active ponder to PONDER_HIT and does not stop the search.
    send("ponderhit\n");
    EXPECT_EQ(poll(), "");
    EXPECT_EQ(ponder_state, PONDER_NONE);
    ponder_state = PONDER_ACTIVE;
    send("ponderhit\n");
    EXPECT_EQ(poll(), "");
    EXPECT_EQ(ponder_state, PONDER_HIT);
    EXPECT_EQ(abort_search, 0);
    // stop sets abort_search and is not held.
    send("stop\n");
    EXPECT_EQ(poll(), "");
    EXPECT_EQ(abort_search, 1);
    EXPECT_EQ(held_count(), 0u);
}

TEST_F(UciInputTest, DebugEchoesStopAndPonderhitToo) {
    uci_debug = 1;
    ponder_state = PONDER_ACTIVE;
    send("ponderhit\nstop\n");
    // Each poll takes one line, so the two echoes come one poll apart.
    EXPECT_EQ(poll(), "engine recieved command: ponderhit\n");
    EXPECT_EQ(poll(), "engine recieved command: stop\n");
}

// What the running search stands on waits until it has ended, in order,
// and runs then; the search itself goes on.
TEST_F(UciInputTest, HoldsWhatTheSearchStandsOn) {
    const int32_t hash_before = hash_mb;
    const uint64_t buckets_before = tt_bucket_count;
    // Changing the hash, the position, the style, or starting a new game or search would pull the
    // ground from under the running search, so each of these lines is held.
    std::vector<std::string> lines = {
        "setoption name Hash value 8\n", "position startpos moves e2e4\n", "setoption name Style value Normal\n",
        "go wtime 1000\n",
    };
    if (!kRelease043) lines.insert(lines.begin() + 3, "ucinewgame\n");
    for (const std::string& line : lines) {
        send(line);
        EXPECT_EQ(poll(), "") << line;
    }
    send("isready\n");
    // isready is answered at once even behind held lines, and nothing held has run yet.
    EXPECT_EQ(poll(), "readyok\n");
    EXPECT_EQ(abort_search, 0);
    EXPECT_EQ(hash_mb, hash_before);
    EXPECT_EQ(tt_bucket_count, buckets_before);
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(playing_style, STYLE_ACTIVE);
    EXPECT_EQ(held_count(), lines.size());

    // After the search the main loop runs them first, in the order they came.
    send("isready\n");
    const std::string out = output_of([&] {
        // Reads once for each held line and once more for the isready still in the pipe; held
        // lines run first.
        for (size_t i = 0; i <= lines.size(); ++i) uci_read_and_handle();
    });
    EXPECT_EQ(hash_mb, 8);
    EXPECT_EQ(tt_bucket_count, tt_buckets_for_hash_mb(8));
    EXPECT_EQ(playing_style, STYLE_NORMAL);
    EXPECT_EQ(game_ply, 1);
    // The held go searches from the position after e2e4, and with an empty stub line its bestmove
    // is a legal Black move.
    EXPECT_EQ(out, "bestmove a7a6\nreadyok\n");
}

// Pondering and infinite searches end only when told; a new position or
// search sent without "stop" ends them, and still waits for its turn.
TEST_F(UciInputTest, NewPositionOrSearchEndsABackgroundSearch) {
    for (int32_t pondering = 0; pondering < 2; ++pondering) {
        for (const char* line : {"position startpos\n", "go\n", "ucinewgame\n"}) {
            // The outer loop sets up either an infinite search or a ponder.
            ponder_state = pondering ? PONDER_ACTIVE : PONDER_NONE;
            infinite_search = pondering ? 0 : 1;
            abort_search = 0;
            send(line);
            EXPECT_EQ(poll(), "") << line;
            // Release 0.4.3 knows no "ucinewgame": it is ignored at once.
            EXPECT_EQ(abort_search, find_uci_command(line) == UCI_NONE ? 0 : 1) << line;
            EXPECT_EQ(held_lines(), find_uci_command(line) == UCI_NONE ? "" : line) << line;
        }
        // A hash change is held but does not end the background search.
        send("setoption name Hash value 4\n");
        abort_search = 0;
        poll();
        EXPECT_EQ(abort_search, 0);
        EXPECT_EQ(held_lines(), "setoption name Hash value 4\n");
    }
}

// However many lines wait for the end of the search, the "stop" behind them
// is heard, and they run afterwards in the order they came.
TEST_F(UciInputTest, AnyNumberOfHeldLinesLeavesStopHeard) {
    constexpr int32_t held = 200;
    std::string lines;
    // 200 position lines are held one per poll, and then the stop behind them still sets
    // abort_search.
    for (int32_t i = 0; i < held; ++i) lines += "position startpos moves e2e4 " + std::to_string(i) + "\n";
    send(lines + "stop\n");
    for (int32_t i = 0; i < held; ++i) poll();
    EXPECT_EQ(held_count(), static_cast<size_t>(held));
    EXPECT_EQ(abort_search, 0);
    poll();
    EXPECT_EQ(abort_search, 1);
    std::string line;
    for (int32_t i = 0; i < held; ++i) {
        ASSERT_EQ(take_held_command(line), 1);
        EXPECT_EQ(line, "position startpos moves e2e4 " + std::to_string(i) + "\n");
    }
    EXPECT_EQ(take_held_command(line), 0);
}

TEST_F(UciInputTest, QuitAndEndOfInputEndTheProgramDuringASearch) {
    send("position startpos\n");
    poll();
    // quit ends the program even with a position line held.
    send("quit\n");
    EXPECT_EXIT(poll_input(), testing::ExitedWithCode(0), "");
    // The first death test ran in a child, so the parent can still close its input and test end of
    // input.
    input.end();
    EXPECT_EXIT(poll_input(), testing::ExitedWithCode(0), "");
}

// Without a position an endless "go" still answers only when told.
TEST_F(UciInputTest, EndlessGoWithoutAPositionWaitsToBeTold) {
    // The position is refused, so go has no move to search for.
    run("position fen 4k3/8/8/8/8/8/4R3/4K3 w\n");
    send("isready\nstop\n");
    // While it waits for stop, the endless go still answers isready; only stop then brings out the
    // empty move.
    EXPECT_EQ(run("go infinite\n"), "readyok\nbestmove 0000\n");
    send("ponderhit\n");
    EXPECT_EQ(run("go ponder\n"), "bestmove 0000\n");
    // After the answer both the infinite and the ponder flag are cleared.
    EXPECT_EQ(infinite_search, 0);
    EXPECT_EQ(ponder_state, PONDER_NONE);
}

// A search that only "stop" or "ponderhit" can end keeps its "bestmove"
// until then, even when it has nothing left to search.
TEST_F(UciInputTest, BackgroundSearchAnswersOnlyWhenTold) {
    setup("7k/8/8/8/8/8/8/K7 w - - 0 1");
    send("isready\nstop\n");
    // With only a king move left to search, bestmove still waits for stop.
    EXPECT_EQ(run("go infinite\n"), "readyok\nbestmove a1b1\n");
    send("ponderhit\n");
    EXPECT_EQ(run("go ponder\n"), "bestmove a1b1\n");
    // A new position ends the ponder and is held, so the stop behind it stays unread in the pipe.
    send("position startpos\nstop\n");
    EXPECT_EQ(run("go ponder\n"), "bestmove a1b1\n");
    EXPECT_EQ(held_lines(), "position startpos\n");
    std::string line;
    ASSERT_EQ(read_input_line(line, 0), 1);
    EXPECT_EQ(line, "stop\n");
}

}  // namespace
