#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board/board.h"
#include "board/make.h"
#include "board/movegen.h"
#include "eval/eval.h"
#include "search/order.h"
#include "search/search.h"
#include "search/tt.h"
#include "support/fresh_engine.h"
#include "support/positions.h"

namespace {

// A quiet position with men of every kind for both sides.
constexpr const char* ORDER_FEN = "r3k2r/pP1n1ppp/2b5/3q4/2N1P3/5N2/P4PPP/R2QKB1R w KQkq";

class MoveOrdering : public FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        setup(ORDER_FEN);
        PositionRecord& r = current_record();
        std::memset(r.enemy_threat_sq, 0, sizeof r.enemy_threat_sq);
        std::memset(r.enemy_threat_val, 0, sizeof r.enemy_threat_val);
    }
    // Lays the moves out as the list of the current ply.
    static void list(const std::vector<Move>& moves) {
        Move* m = move_list_start[search_ply];
        for (const Move& x : moves) *m++ = x;
        move_list_start[search_ply + 1] = m;
    }
    static int32_t score_of(int32_t index) { return move_list_start[search_ply][index].score; }
    static std::vector<int32_t> picked_order(int32_t count) {
        std::vector<int32_t> order;
        while (Move* m = pick_next_move()) order.push_back(static_cast<int32_t>(m - move_list_start[search_ply]));
        EXPECT_EQ(static_cast<int32_t>(order.size()), count);
        return order;
    }
};

TEST_F(MoveOrdering, BandsOfTheFirstPass) {
    current_record().enemy_threat_sq[0] = sq("d5");
    current_record().enemy_threat_sq[1] = sq("c6");
    current_record().enemy_threat_sq[2] = sq("d7");
    killer[0] = move_from(sq("a2"), sq("a3"));
    history[board_to_64[sq("h2")]][board_to_64[sq("h3")]] = 1234;
    list({
        move_from(sq("e4"), sq("d5")),             // 0: pawn takes the most threatened man
        move_from(sq("d1"), sq("d5")),             // 1: queen takes it
        move_from(sq("c4"), sq("d6")),             // 2: quiet move onto no threat
        move_from(sq("e4"), sq("e5")),             // 3
        move_from(sq("b7"), sq("a8"), WHITE_QUEEN),  // 4: capture with promotion
        move_from(sq("b7"), sq("b8"), WHITE_QUEEN),  // 5: queen promotion
        move_from(sq("b7"), sq("b8"), WHITE_KNIGHT), // 6: under-promotion
        move_from(sq("a2"), sq("a3")),             // 7: killer
        move_from(sq("h2"), sq("h3")),             // 8: history
        move_from(sq("f1"), sq("d3")),             // 9
        move_from(sq("c4"), sq("d2")),             // 10
        move_from(sq("f3"), sq("d2")),             // 11
        move_from(sq("e4"), sq("d5")),             // 12
        move_from(sq("f1"), sq("e2")),             // 13
        move_from(sq("c4"), sq("b6")),             // 14
        move_from(sq("d1"), sq("d7")),             // 15: capture of the third most threatened man
        move_from(sq("f3"), sq("e5")),             // 16
    });
    order_moves(nullptr);
    EXPECT_EQ(score_of(0), 9999900 - WHITE_PAWN);
    EXPECT_EQ(score_of(1), 9999900 - WHITE_QUEEN);
    EXPECT_EQ(score_of(2), 0);
    EXPECT_EQ(score_of(4), 9999000 + 118);  // the capture band wins over the promotion
    // The a8 rook covers b8: both promotions lose the exchange.
    const bool losing = see(sq("b7"), sq("b8")) < 0;
    EXPECT_EQ(score_of(5), losing ? 9995000 : 9999000);
    EXPECT_EQ(score_of(6), losing ? 9993000 : 9994000);
    EXPECT_EQ(score_of(7), 8998000);
    EXPECT_EQ(score_of(8), 1234);
    EXPECT_EQ(score_of(15), 9999700 - WHITE_QUEEN);
    // The pawn taking the most threatened man comes before the other
    // captures; at equal scores the cheaper mover and then the earlier entry.
    const std::vector<int32_t> order = picked_order(17);
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(order[1], 12);
    EXPECT_EQ(order[2], 1);
    EXPECT_EQ(order[3], 15);
    EXPECT_EQ(order[4], 4);
    EXPECT_EQ(order[5], 5);
    EXPECT_EQ(order[6], 6);
    EXPECT_EQ(order[7], 7);
    EXPECT_EQ(order[8], 8);
    EXPECT_EQ(order[9], 3);  // a pawn before the knights and bishop at history 0
    EXPECT_EQ(order[10], 2);
    EXPECT_EQ(pick_next_move(), nullptr);
}

TEST_F(MoveOrdering, CapturesByVictimThenByCheaperAttacker) {
    setup("4k3/8/2r1q3/1N1P4/8/8/8/Q3K3 w");
    list({
        move_from(sq("a1"), sq("e5")),  // quiet
        move_from(sq("b5"), sq("c7")),  // quiet
        move_from(sq("d5"), sq("c6")),  // pawn takes rook
        move_from(sq("d5"), sq("e6")),  // pawn takes queen
        move_from(sq("b5"), sq("d6")),  // quiet
    });
    order_moves(nullptr);
    EXPECT_EQ(score_of(2), 9999118);
    EXPECT_EQ(score_of(3), 9999119);
    const std::vector<int32_t> order = picked_order(5);
    EXPECT_EQ(order[0], 3);
    EXPECT_EQ(order[1], 2);
    EXPECT_EQ(order[2], 1);  // knight before queen at history 0
    EXPECT_EQ(order[3], 4);
    EXPECT_EQ(order[4], 0);
}

TEST_F(MoveOrdering, PromotionsByTheirExchange) {
    setup("4k3/1P6/8/8/8/8/8/4K3 w");
    list({move_from(sq("b7"), sq("b8"), WHITE_QUEEN), move_from(sq("b7"), sq("b8"), WHITE_ROOK),
          move_from(sq("e1"), sq("e2"))});
    order_moves(nullptr);
    EXPECT_EQ(score_of(0), 9999000);
    EXPECT_EQ(score_of(1), 9994000);
    EXPECT_EQ(score_of(2), 0);
    setup("1r2k3/P7/8/8/8/8/8/4K3 w");
    list({move_from(sq("a7"), sq("a8"), WHITE_QUEEN), move_from(sq("a7"), sq("a8"), WHITE_ROOK)});
    order_moves(nullptr);
    const bool losing = see(sq("a7"), sq("a8")) < 0;
    EXPECT_EQ(score_of(0), losing ? 9995000 : 9999000);
    EXPECT_EQ(score_of(1), losing ? 9993000 : 9994000);
    EXPECT_EQ(picked_order(2)[0], 0);
}

TEST_F(MoveOrdering, HashMoveMateKillerAndThreatMove) {
    // Two plies in, reached by a null move: the threat of two plies up counts.
    Move first = move_from(sq("e1"), sq("e2"));
    make_move(first);
    make_move(move_from(sq("e8"), sq("e7")));
    position_stack[game_ply - 1].move_played.from = 0;
    ASSERT_EQ(search_ply, 2);
    move_list_start[2] = move_stack + 40;
    const Move bishop = move_from(sq("f1"), sq("b5"));
    const Move rook = move_from(sq("h1"), sq("g1"));
    const Move pawn = move_from(sq("h2"), sq("h3"));
    list({bishop, rook, pawn, move_from(sq("a2"), sq("a3"))});
    TTSlot slot{};
    slot.move = pack_move(&bishop);
    mate_killer[2] = bishop;
    threat_move[0] = pack_move(&pawn);
    killer[0] = rook;  // two plies up
    order_moves(&slot);
    EXPECT_EQ(score_of(0), 9999999);  // hash move and mate killer: the mate killer's score
    EXPECT_EQ(score_of(1), 8997000);
    EXPECT_EQ(score_of(2), 9999999);
    EXPECT_EQ(picked_order(4)[0], 2);  // equal scores: the pawn moves first

    // Not reached by a null move: no threat move.
    position_stack[game_ply - 1].move_played.from = sq("e8");
    mate_killer[2].from = 0;
    order_moves(&slot);
    EXPECT_EQ(score_of(0), 10000000);
    EXPECT_EQ(score_of(2), 0);
    unmake_move(position_stack[game_ply - 1].move_played);
    unmake_move(first);
}

TEST_F(MoveOrdering, KillerOfTwoPliesUpOnlyFromPlyTwo) {
    const Move quiet = move_from(sq("a2"), sq("a3"));
    list({quiet});
    killer[0] = quiet;
    order_moves(nullptr);
    EXPECT_EQ(score_of(0), 8998000);
    // At ply 1 there is no ply two up: the killer of ply 1 is all there is.
    make_move(move_from(sq("h2"), sq("h4")));
    move_list_start[1] = move_stack + 40;
    Move reply = move_from(sq("a7"), sq("a6"));
    list({reply});
    killer[1] = Move{};
    order_moves(nullptr);
    EXPECT_EQ(score_of(0), 0);
    unmake_move(position_stack[game_ply - 1].move_played);
}

TEST_F(MoveOrdering, HistoryCountersAndTheirShift) {
    const Move quiet = move_from(sq("a2"), sq("a3"));
    const struct {
        int32_t depth;
        uint32_t added;
    } weights[] = {{60, 1}, {120, 3}, {180, 5}, {240, 7}, {300, 9}};
    uint32_t expected = 0;
    for (const auto& w : weights) {
        update_history_killers(&quiet, w.depth);
        expected += w.added;
        EXPECT_EQ(history[board_to_64[sq("a2")]][board_to_64[sq("a3")]], expected);
    }
    EXPECT_EQ(killer[0].from, sq("a2"));
    EXPECT_EQ(killer[0].to, sq("a3"));

    const Move other = move_from(sq("h2"), sq("h3"));
    history[board_to_64[sq("h2")]][board_to_64[sq("h3")]] = 8000000;
    update_history_killers(&other, 30);  // adds nothing: not past the limit
    EXPECT_EQ(history_shift, 0u);
    update_history_killers(&other, 60);
    EXPECT_EQ(history_shift, 1u);
    history[board_to_64[sq("h2")]][board_to_64[sq("h3")]] = 16000000;
    update_history_killers(&other, 30);
    EXPECT_EQ(history_shift, 1u);
    update_history_killers(&other, 60);
    EXPECT_EQ(history_shift, 2u);
    // Counters near the top of their range keep the shift well-defined.
    history[board_to_64[sq("h2")]][board_to_64[sq("h3")]] = 0xFFFFFF00u;
    for (int32_t i = 0; i < 12; ++i) update_history_killers(&other, 60);
    EXPECT_LE(history_shift, 10u);

    killer[0] = Move{};
    list({other, quiet});
    history_shift = 1;
    history[board_to_64[sq("h2")]][board_to_64[sq("h3")]] = 101;
    order_moves(nullptr);
    EXPECT_EQ(score_of(0), kRelease043 ? 101 : 50);
}

TEST_F(MoveOrdering, PickedMovesAreMarked) {
    list({move_from(sq("a2"), sq("a3")), move_from(sq("h2"), sq("h3"))});
    order_moves(nullptr);
    Move* first = pick_next_move();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->score, MOVE_PICKED);
    Move* second = pick_next_move();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(pick_next_move(), nullptr);
}

}  // namespace
