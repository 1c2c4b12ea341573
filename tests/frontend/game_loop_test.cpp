#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "board/board.h"
#include "board/make.h"
#include "frontend/game_loop.h"
#include "frontend/game_setup.h"
#include "frontend/input.h"
#include "frontend/protocol_state.h"
#include "search/output_text.h"
#include "search/search.h"
#include "settings.h"
#include "support/batch_hooks.h"
#include "support/fresh_engine.h"
#include "support/positions.h"
#include "support/stdin_pipe.h"

namespace {


TEST(IcsReport, MateDistancesAndPawns) {
    std::strcpy(pv_san_text, "Qh5 Nf6 ");
    iteration_depth = 7;
    nodes = 12345;
    struct Case {
        int32_t score;
        const char* text;
    };
    const Case cases[] = {
        {29995, "#3"},
        {-29994, "-#3"},
        // The report takes the mate limit itself for a mate, the search lines do not.
        {29000, "#500"},
        {-29000, "-#500"},
        {28999, kRelease043 ? "453.11" : "906.22"},
        {kRelease043 ? 96 : 48, "1.50"},
        {kRelease043 ? -64 : -32, "-1.00"},
        {0, "0.00"},
    };
    for (const Case& c : cases) {
        root_score = c.score;
        EXPECT_EQ(output_of(print_ics_tellall),
                  std::string("tellall depth=7 nodes=12345 score=") + c.text + " PV: Qh5 Nf6 \n")
            << c.score;
    }
    root_score = 0;
}

class ResignTest : public FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        // The engine plays White and has just moved; Black, to move, is a
        // queen up.
        setup("3qk3/8/8/8/8/8/8/4K3 b");
        resign_enabled = 1;
        engine_white = 1;
        engine_black = 0;
    }
};

TEST_F(ResignTest, CountsHopelessMovesInARow) {
    const int32_t hopeless = kRelease043 ? -600 : -200;
    root_score = hopeless;
    count_hopeless_move();
    count_hopeless_move();
    EXPECT_EQ(resign_counter, 2);
    root_score = -29990;  // being mated is no reason to resign
    count_hopeless_move();
    EXPECT_EQ(resign_counter, 0);
    root_score = -29000;
    count_hopeless_move();
    EXPECT_EQ(resign_counter, 0);
    root_score = -28999;
    count_hopeless_move();
    EXPECT_EQ(resign_counter, 1);
    root_score = hopeless;
    count_hopeless_move();
    root_score = 0;
    count_hopeless_move();
    EXPECT_EQ(resign_counter, 0);
}

TEST_F(ResignTest, ResigningEndsTheGame) {
    const int32_t needed = kRelease043 ? 5 : 3;
    resign_counter = needed - 1;
    EXPECT_EQ(output_of(resign_if_hopeless), "");
    EXPECT_EQ(game_over, 0);
    resign_counter = needed;
    EXPECT_EQ(output_of(resign_if_hopeless), "0-1 {White resigns}\n");
    EXPECT_EQ(game_over, 1);
    EXPECT_EQ(resign_counter, 0);
    engine_white = 0;
    resign_counter = needed;
    EXPECT_EQ(output_of(resign_if_hopeless), "1-0 {Black resigns}\n");
    resign_enabled = 0;
    resign_counter = needed;
    EXPECT_EQ(output_of(resign_if_hopeless), "");
}

// Turns of the loop, each given the input it may read.
class TurnTest : public FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        // The turns are about the loop: the search returns at once, and
        // with no move unless a test gives it one.
        think_hook = [] {};
    }
    std::string turn(const std::string& input_text) {
        input.send(input_text);
        return output_of(play_turn);
    }
    StdinPipe input;
};

TEST_F(TurnTest, GameEndIsAnnouncedOnce) {
    setup("k7/1Q6/1K6/8/8/8/8/8 b");
    EXPECT_EQ(turn("ping 1\n"), "1-0 {Mate}\npong 1\n");
    EXPECT_EQ(turn("ping 2\n"), "pong 2\n");
}

// A "go" in a resigned game gets the resignation again, not a move.
TEST_F(TurnTest, ResignedGameIsNotPlayedOn) {
    resign_enabled = 1;
    resign_counter = kRelease043 ? 5 : 3;
    engine_white = 1;
    engine_black = 0;
    EXPECT_EQ(turn("ping 1\n"), "0-1 {White resigns}\npong 1\n");
    EXPECT_EQ(game_over, 1);
    EXPECT_EQ(turn("go\n"), "0-1 {White resigns}\n");
    EXPECT_EQ(turn("ping 2\n"), "pong 2\n");
    EXPECT_EQ(game_over, 1);
    // Taking a move back lets the game go on.
    make_move(move_from(E2, E4));
    search_ply = 0;
    EXPECT_EQ(turn("undo\n"), "");
    EXPECT_EQ(game_over, 0);
}

// The opponent's move after a resignation leads on from the position where
// the engine resigned: the game goes on.
TEST_F(TurnTest, MoveAfterAResignationGoesOn) {
    resign_enabled = 1;
    resign_counter = kRelease043 ? 5 : 3;
    force_mode = 1;
    EXPECT_EQ(turn("usermove e2e4\n"), "1-0 {Black resigns}\nmade move e2e4\n\n");
    EXPECT_EQ(game_over, 1);
    EXPECT_EQ(turn("ping 1\n"), "pong 1\n");
    EXPECT_EQ(game_over, 0);
}

struct PlayOnCase {
    const char* fen;  // fifty moves are up
    const char* move;
    const char* next;  // what the next turn announces
    int32_t game_over;
};

// A move that keeps the result keeps the game over without a word, a draw
// of another kind too; one to a position without a result ends that state,
// and a different result reached later is announced in turn.
TEST_F(TurnTest, MovesAfterTheEndOfTheGame) {
    const PlayOnCase cases[] = {
        {"4k3/8/8/8/8/8/7r/4K2R w - - 100 80", "e1f1", "", 1},
        {"4k3/8/8/8/8/8/7r/4K2R w - - 100 80", "h1h2", "", 0},
        {"4k3/8/8/8/8/8/6r1/4K2B w - - 100 80", "h1g2", "", 1},
        {"6k1/5ppp/8/8/8/8/8/3R2K1 w - - 100 80", "d1d8", "1-0 {Mate}\n", 1},
    };
    for (const PlayOnCase& c : cases) {
        setup(c.fen);
        force_mode = 1;
        EXPECT_EQ(turn(std::string("usermove ") + c.move + "\n"),
                  std::string("1/2-1/2 {50 moves}\nmade move ") + c.move + "\n\n")
            << c.move;
        EXPECT_EQ(turn("ping 1\n"), std::string(c.next) + "pong 1\n") << c.move;
        EXPECT_EQ(game_over, c.game_over) << c.move;
    }
}

// The expected reply comes from an earlier search; one that no longer fits
// the position is not pondered on.
TEST_F(TurnTest, PondersOnlyOnALegalExpectedReply) {
    make_move(move_from(E2, E4));
    make_move(move_from(E7, E5));
    search_ply = 0;
    pv_length = 2;
    predicted_move = Move{E7, E5, BLACK_PAWN, EMPTY, EMPTY, KIND_NORMAL, 0, 0};
    EXPECT_EQ(turn("ping 1\n"), "pong 1\n");
    EXPECT_EQ(game_ply, 2);

    predicted_move = move_from(D2, D4);
    const uint64_t key = current_record().hash_key;
    EXPECT_EQ(turn("ping 2\n"), "Pondering (d2d4)\npong 2\n");
    EXPECT_EQ(game_ply, 2);
    EXPECT_EQ(current_record().hash_key, key);
}

// Lines held by a search run one a turn, oldest first, each against the
// position that the one before it left.
TEST_F(TurnTest, HeldCommandsRunInOrderOnTheirOwnTurns) {
    input.send("force\nusermove e2e4\nusermove e7e5\n");
    for (int32_t i = 0; i < 3; ++i) poll_input();
    EXPECT_EQ(held_count(), 3u);
    EXPECT_EQ(turn(""), "");
    EXPECT_EQ(force_mode, 1);
    EXPECT_EQ(turn(""), "made move e2e4\n\n");
    EXPECT_EQ(turn(""), "made move e7e5\n\n");
    EXPECT_EQ(game_ply, 2);
    EXPECT_EQ(turn("ping 3\n"), "pong 3\n");
}

// A search that reads two lines of input and would play the given move.
std::function<void()> search_reading_two_lines(Move m) {
    return [m] {
        poll_input();
        poll_input();
        pv[0] = m;
        pv_length = 1;
    };
}

// A result that arrives during the engine's search, or during its ponder
// search after the expected move, ends the game: the search's move is not
// sent. The opponent's move stands, and the game stays over after it.
TEST_F(TurnTest, ResultDuringASearchSendsNoMove) {
    engine_white = 1;
    engine_black = 0;
    think_hook = search_reading_two_lines(move_from(D2, D4));
    EXPECT_EQ(turn("result 0-1 {White resigns}\n"), "");
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(turn("go\n"), "0-1 {White resigns}\n");

    // The engine plays White again and ponders on Black's reply.
    new_game();
    engine_white = 1;
    engine_black = 0;
    make_move(move_from(E2, E4));
    search_ply = 0;
    predicted_move = move_from(E7, E5);
    pv_length = 2;
    think_hook = search_reading_two_lines(move_from(G1, F3));
    EXPECT_EQ(turn("usermove e7e5\nresult 1-0 {Black resigns}\n"), "Pondering (e7e5)\nCorrect move predicted!\n");
    EXPECT_EQ(game_ply, 2);
    EXPECT_EQ(turn("usermove g1f3\n"), "made move g1f3\n\n");
    EXPECT_EQ(turn("ping 1\n"), "pong 1\n");
}

TEST_F(TurnTest, NoMoveFromTheSearchWaitsForACommand) {
    engine_white = 1;
    engine_black = 0;
    EXPECT_EQ(turn("ping 4\n"), "pong 4\n");
    EXPECT_EQ(game_ply, 0);
}

}  // namespace
