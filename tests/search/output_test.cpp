/*
 * Checks the text the search prints for an iteration result in its UCI, xboard and console forms,
 * along with the xboard stat01 line and the UCI node lines. The fixture starts a fresh engine on
 * the starting position with a fixed variation, selective depth and root-move counters. Each case
 * then varies only the depth, score, time, nodes and bound passed to print_search_line. Tests
 * choose the form with uci_mode or xboard_mode, with both clear for the console form, and
 * kRelease043 selects the expected text where that release prints differently.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/make.h"
#include "board/move_text.h"
#include "search/control.h"
#include "search/output.h"
#include "search/output_text.h"
#include "search/search.h"
#include "search/think.h"
#include "search/time.h"
#include "settings.h"
#include "support/batch_hooks.h"
#include "support/fresh_engine.h"
#include "support/positions.h"
#include "support/stdin_pipe.h"

namespace {

// What a printed score is multiplied by: the grain, or release 0.4.3's 2.
constexpr int32_t SCALE = kRelease043 ? 2 : 4;

class OutputLines : public FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        // Cases pass their scores divided by SCALE, so the printed value is worked out from the
        // undivided number: 200 / SCALE prints cp 156.
        grain_size = 4;
        mtdf_enabled = 1;
        setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
        sel_depth = 9;
        set_pv({"e2e4", "e7e5"});
        // These counters and the root move fill "currmovenumber 3 currmove g1f3", and they give
        // stat01 its 20 root moves, of which 20 − 3 = 17 are still to search.
        root_moves_searched = 3;
        root_move_count = 20;
        root_current_move = move_from(sq("g1"), sq("f3"));
    }

    // The variation of coordinate moves from the current position.
    static void set_pv(const std::vector<const char*>& moves) {
        pv_length = 0;
        for (const char* text : moves) {
            // The first two characters name the from square and the last two the to square. Each
            // move is made before the next is built, so every move is read in the position it is
            // played in.
            const Move m = move_from(sq(std::string(text, 2).c_str()), sq(std::string(text + 2, 2).c_str()));
            pv[pv_length++] = m;
            make_move(m);
        }
        for (int32_t i = pv_length - 1; i >= 0; --i) unmake_move(pv[i]);
        search_ply = 0;
    }
    static std::string line(int32_t depth, int32_t score, int64_t t, uint64_t n, int32_t bound) {
        return output_of([&] { print_search_line(depth, score, t, n, bound); });
    }
};

TEST_F(OutputLines, UciScoresAndRates) {
    uci_mode = 1;
    struct Case {
        int32_t score;
        int64_t time;
        int32_t bound;
        const char* text;
    };
    const std::string pv = "pv e2e4 e7e5 \n";
    // Mate lines count plies from 30000 and print moves, rounded up. So 29999 is one ply away and
    // prints mate 1, 29001 is 999 plies away and prints mate 500, and -29998 is two plies from
    // -30000 and prints mate -1.
    const Case cases[] = {
        // 200 x 100 / 128 = 156.25, and the floor of -400 / 128 is -4.
        {200 / SCALE, 2000, BOUND_EXACT, "score cp 156 nps 50000 "},
        {-4 / SCALE, 2000, BOUND_UPPER, "score cp -4 upperbound nps 50000 "},
        {-4 / SCALE, 0, BOUND_LOWER, "score cp -4 lowerbound nps 100000000 "},
        // A mate line counts its rate over whole seconds, at least one.
        {29999, 2500, BOUND_EXACT, "score mate 1 currmovenumber 3 currmove g1f3 nps 50000 "},
        {-29998, 999, BOUND_LOWER, "score mate -1 lowerbound currmovenumber 3 currmove g1f3 nps 100000 "},
        {29001, 999, BOUND_EXACT, "score mate 500 currmovenumber 3 currmove g1f3 nps 100000 "},
        // Above the positional range the score is printed unscaled.
        {29000, 2000, BOUND_EXACT, "score cp 22656 nps 50000 "},
    };
    for (const Case& c : cases) {
        // A positional line divides the nodes by the milliseconds, taking at least one. So 100000
        // nodes in 2000 ms give 50000, and in 0 ms they give 100000 × 1000 = 100000000.
        std::string expected = "info depth 7 seldepth 9 time " + std::to_string(c.time) + " nodes 100000 " + c.text;
        // Release 0.4.3 names the root move on its positional lines too.
        if (kRelease043 && std::strstr(c.text, "cp") != nullptr)
            expected.insert(expected.find("nps"), "currmovenumber 3 currmove g1f3 ");
        EXPECT_EQ(line(7, c.score, c.time, 100000, c.bound), expected + pv) << c.score;
    }
    // A root without a legal move (mate, stalemate) has no root move to name.
    root_current_move = Move{};
    root_moves_searched = 0;
    pv_length = 0;
    // -30000 is zero plies from mate and prints mate -0. One node over the one-second minimum of a
    // mate line gives nps 1, while the positional line below gives 1 × 1000 over one millisecond.
    EXPECT_EQ(line(1, -30000, 0, 1, BOUND_EXACT), "info depth 1 seldepth 9 time 0 nodes 1 score mate -0 nps 1 pv \n");
    EXPECT_EQ(line(1, 0, 0, 1, BOUND_EXACT), "info depth 1 seldepth 9 time 0 nodes 1 score cp 0 nps 1000 pv \n");
}

TEST_F(OutputLines, XboardValuesAndBounds) {
    // The xboard line is depth, score, time in hundredths (1234 ms prints 123), nodes and the
    // variation, with ":-)" after a lower bound and ":-(" after an upper one.
    xboard_mode = 1;
    struct Case {
        int32_t score;
        int32_t bound;
        const char* text;
    };
    const Case cases[] = {
        {200 / SCALE, BOUND_EXACT, "12 156 123 4567 e2e4 e7e5 \n"},
        {-4 / SCALE, BOUND_LOWER, "12 -4 123 4567 e2e4 e7e5 :-)\n"},
        {-4 / SCALE, BOUND_UPPER, "12 -4 123 4567 e2e4 e7e5 :-(\n"},
        {29999, BOUND_EXACT, "12 32767 123 4567 e2e4 e7e5 \n"},
        {-29998, BOUND_EXACT, "12 -32766 123 4567 e2e4 e7e5 \n"},
    };
    for (const Case& c : cases) EXPECT_EQ(line(12, c.score, 1234, 4567, c.bound), c.text) << c.score;
    san_output = 1;
    EXPECT_EQ(line(12, 0, 1234, 4567, BOUND_EXACT), "12 0 123 4567 e4 e5 \n");
}

TEST_F(OutputLines, ConsoleFormats) {
    char time_text[TIME_TEXT_SIZE];
    format_time(61230, time_text);
    const std::string t = std::string(8 - std::strlen(time_text), ' ') + time_text;
    struct Case {
        int32_t score;
        int32_t bound;
        const char* head;
    };
    const Case cases[] = {
        {192 / SCALE, BOUND_EXACT, " 5        1.50 "},
        {-64 / SCALE, BOUND_UPPER, " 5    <= -0.50 "},
        {-64 / SCALE, BOUND_LOWER, " 5    >= -0.50 "},
        {29999, BOUND_EXACT, " 5          #1 "},
        {-29998, BOUND_LOWER, " 5    >=   -#1 "},
    };
    // The head holds the depth, then "<=" or ">=" for a bound, then the score in pawns (192 / 128
    // = 1.50) or #n for a mate. The nodes follow, right-aligned in eleven columns, and then the
    // SAN variation.
    for (const Case& c : cases)
        EXPECT_EQ(line(5, c.score, 61230, 777, c.bound), c.head + t + "        777 e4 e5 \n") << c.score;
    // Any other bound prints the variation alone.
    EXPECT_EQ(line(5, 0, 61230, 777, 0), "e4 e5 \n");
}

// The console and xboard lines keep the SAN text of their variation on one
// line for the ICS report, however the console line breaks its own; a UCI
// line leaves the text alone.
TEST_F(OutputLines, SanTextKeptForTheIcsReport) {
    std::vector<const char*> knights;
    for (int32_t i = 0; i < 3; ++i) knights.insert(knights.end(), {"g1f3", "g8f6", "f3g1", "f6g8"});
    set_pv(knights);
    const std::string one_line = "Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8 ";
    pv_san_text[0] = '\0';
    // The console breaks its variation after the tenth move and indents the rest by 35 spaces.
    EXPECT_NE(line(5, 0, 0, 1, BOUND_EXACT).find("Nf6 \n" + std::string(35, ' ') + "Ng1"), std::string::npos);
    EXPECT_EQ(std::string(pv_san_text), one_line);
    xboard_mode = 1;
    pv_san_text[0] = '\0';
    line(5, 0, 0, 1, BOUND_EXACT);
    EXPECT_EQ(std::string(pv_san_text), one_line);
    xboard_mode = 0;
    uci_mode = 1;
    std::strcpy(pv_san_text, "e4 ");
    line(5, 0, 0, 1, BOUND_EXACT);
    EXPECT_STREQ(pv_san_text, "e4 ");
}

// Only the xboard line shows the score from White's side.
TEST_F(OutputLines, WhiteScoreTurnsOnlyXboardLines) {
    setup("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq");
    set_pv({"e7e5"});
    white_score = 1;
    xboard_mode = 1;
    // 128 / SCALE prints as 100 for the side to move. With Black to move, white_score turns it
    // into -100 on the xboard line only, while UCI and the console keep 100 and 1.00.
    EXPECT_EQ(line(3, 128 / SCALE, 0, 1, BOUND_EXACT), "3 -100 0 1 e7e5 \n");
    xboard_mode = 0;
    uci_mode = 1;
    EXPECT_NE(line(3, 128 / SCALE, 0, 1, BOUND_EXACT).find("score cp 100 "), std::string::npos);
    uci_mode = 0;
    EXPECT_NE(line(3, 128 / SCALE, 0, 1, BOUND_EXACT).find("  1.00 "), std::string::npos);
}

TEST_F(OutputLines, LongVariations) {
    std::vector<const char*> shuffle;
    for (int32_t i = 0; i < 10; ++i) shuffle.insert(shuffle.end(), {"g1f3", "g8f6", "f3g1", "f6g8"});
    set_pv(shuffle);
    std::string thirty;
    for (int32_t i = 0; i < 30; ++i) thirty += std::string(shuffle[i]) + " ";
    std::string forty = thirty;
    for (int32_t i = 30; i < 40; ++i) forty += std::string(shuffle[i]) + " ";
    xboard_mode = 1;
    // The xboard line stops after 30 of the 40 moves, while the UCI line below prints all 40.
    EXPECT_EQ(line(4, 0, 0, 1, BOUND_EXACT), "4 0 0 1 " + thirty + "\n");
    xboard_mode = 0;
    uci_mode = 1;
    const std::string uci = line(4, 0, 0, 1, BOUND_EXACT);
    EXPECT_EQ(uci.substr(uci.find("pv ")), "pv " + forty + "\n");
}

TEST_F(OutputLines, StatusAndPeriodicLines) {
    search_start_ms = 1000;
    fake_clock_ms = 3456;
    nodes = 245600;
    iteration_depth = 8;
    // stat01 prints the elapsed hundredths ((3456 − 1000) / 10 = 245), then the nodes, the
    // iteration depth, the root moves left and in all, and the current root move.
    EXPECT_EQ(output_of(print_stat01), "stat01: 245 245600 8 17 20 g1f3\n");
    uci_mode = 1;
    uci_move_text = 1;
    // 245600 nodes in 2456 ms give 100000 nodes a second.
    EXPECT_EQ(output_of(print_nodes_nps), kRelease043 ? "info nodes 245600 currmove g1f3 currmovenumber 3 nps 100000\n"
                                                      : "info nodes 245600 nps 100000\n");
    fake_clock_ms = 1000;
    nodes = 49999;
    // With no time elapsed, 49999 nodes over one millisecond give 49999000.
    EXPECT_EQ(output_of(print_nodes_nps), "info nodes 49999 nps 49999000\n");
    if constexpr (kRelease043) return;
    EXPECT_EQ(output_of(print_currmove), "info currmove g1f3 currmovenumber 3\n");
    // The line from the root to the node searched; a null move shows as 0000.
    make_move(move_from(sq("e2"), sq("e4")));
    make_null_move();
    make_move(move_from(sq("d2"), sq("d4")));
    show_curr_line = 1;
    EXPECT_EQ(output_of(print_nodes_nps), "info nodes 49999 nps 49999000\ninfo currline e2e4 0000 d2d4\n");
}

}  // namespace
