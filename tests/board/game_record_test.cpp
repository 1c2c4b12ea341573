#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "board/consistency.h"
#include "board/fen.h"
#include "board/make.h"
#include "board/status.h"
#include "support/positions.h"

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

void play_game_moves(const std::vector<const char*>& moves) {
    for (const char* m : moves) make_game_move(legal_move(m));
}

// Knights out and back, from the start position: reversible moves only.
void knight_dance(int32_t plies) {
    static const char* const cycle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int32_t i = 0; i < plies; ++i) make_game_move(legal_move(cycle[i % 4]));
}

// Knights out and back until a pawn move of White's after which the record
// is full with the given number of further moves (one more when White would
// not be to move). Returns the knights' dance that goes on from there, the
// black knight first.
std::vector<const char*> dance_until_full_after(int32_t moves_after) {
    int32_t plies = MAX_GAME_PLIES - 2 - moves_after;
    plies -= plies % 2;
    knight_dance(plies);
    play_game_moves({"e2e4"});
    if (plies % 4 == 0) return {"g8f6", "g1f3", "f6g8", "f3g1"};
    return {"f6g8", "f3g1", "g8f6", "g1f3"};
}

class GameRecord : public testing::Test {
protected:
    void SetUp() override { setup(START); }
    void TearDown() override { setup(START); }
};

TEST_F(GameRecord, AnyNumberOfMovesFits) {
    constexpr int32_t plies = 5 * MAX_GAME_PLIES + 3;
    knight_dance(plies);
    EXPECT_EQ(game_plies(), plies);
    EXPECT_LE(game_ply, MAX_GAME_PLIES - 1);
    EXPECT_EQ(side_to_move, BLACK);
    EXPECT_EQ(position_mismatch(), "");
    // The record starts afresh with the next set-up.
    setup(START);
    EXPECT_EQ(game_plies(), 0);
}

// The repetitions of the knights' dance after a pawn move, wherever the
// record is compacted on the way. The position right after the pawn move is
// compared too: after Nf6 Nf3 Ng8 Ng1 twice it stands for the third time,
// and one more Nf6 brings back the position after the first Nf6 a third time.
TEST_F(GameRecord, RepetitionsHoldAcrossTheCompaction) {
    const std::vector<int32_t> repeated = {0, 0, 0, 0, 0, 0, 0, 1, 1};
    for (int32_t before = 0; before < static_cast<int32_t>(repeated.size()); ++before) {
        setup(START);
        const std::vector<const char*> dance = dance_until_full_after(before);
        for (size_t i = 0; i < repeated.size(); ++i) {
            make_game_move(legal_move(dance[i % 4]));
            EXPECT_EQ(is_threefold_repetition(), repeated[i]) << "compaction " << before << " moves after e4, move " << i;
        }
        EXPECT_GT(dropped_plies, 0) << before;
    }
}

// The fifty-move count runs on across the compaction: a claim is due after a
// hundred reversible half-moves, whenever the record filled among them.
TEST_F(GameRecord, FiftyMoveCountHoldsAcrossTheCompaction) {
    for (int32_t before : {0, 1, 37, 98}) {
        setup(START);
        const std::vector<const char*> dance = dance_until_full_after(before);
        for (int32_t i = 1; i <= 100; ++i) {
            make_game_move(legal_move(dance[(i - 1) % 4]));
            EXPECT_EQ(current_record().fifty_counter, i) << before;
        }
        EXPECT_EQ(game_status(), STATUS_FIFTY_MOVES) << before;
        EXPECT_GT(dropped_plies, 0) << before;
        EXPECT_EQ(position_mismatch(), "") << before;
    }
}

// Compacting keeps the moves since the last irreversible one, and a couple
// more, which can still be taken back; the clocks of the next record go along.
TEST_F(GameRecord, CompactionKeepsTheMovesTheRulesRead) {
    knight_dance(MAX_GAME_PLIES - 4);
    play_game_moves({"e2e4", "g8f6", "g1f3"});
    ASSERT_TRUE(game_record_full());
    position_stack[game_ply + 1].clock[WHITE].time_ms = 1234;
    const PositionRecord before = current_record();
    const int64_t plies = game_plies();
    compact_game_record();
    EXPECT_EQ(game_ply, 2);
    EXPECT_EQ(game_plies(), plies);
    EXPECT_EQ(current_record().hash_key, before.hash_key);
    EXPECT_EQ(position_stack[game_ply + 1].clock[WHITE].time_ms, 1234);
    unmake_game_move(position_stack[game_ply - 1].move_played);
    unmake_game_move(position_stack[game_ply - 1].move_played);
    EXPECT_EQ(board[E4], WHITE_PAWN);
    EXPECT_EQ(board[G1], WHITE_KNIGHT);
    EXPECT_EQ(position_mismatch(), "");
}

}  // namespace
