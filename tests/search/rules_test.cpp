#include <gtest/gtest.h>

#include <cstring>

#include "board/board.h"
#include "board/fen.h"
#include "board/make.h"
#include "search/order.h"
#include "search/rules.h"
#include "search/search.h"
#include "settings.h"
#include "support/positions.h"
#include "support/search_fixtures.h"

namespace {

TEST_F(SearchRules, NullMoveReductionByMaterial) {
    null_reduction = 3;
    null_reduction_low = 2;
    const struct {
        const char* fen;
        int32_t reduction;
    } cases[] = {
        {START_POSITION_FEN, 3},
        {"4k3/pppp4/8/8/8/8/PPPP4/4K3 w", 0},      // pawns only
        {"4k3/pppp4/8/8/8/8/8/R3K3 w", 2},         // a rook against pawns
        {"4k3/pppp4/8/8/8/8/8/R3K3 b", 2},         // the same for the other side
        {"4k3/8/8/8/8/8/8/R3K3 w", 0},             // a bare king
        {"4k3/8/8/8/8/8/8/N3K1n1 w", 0},           // a minor each
        {"4k3/pppppp2/8/8/8/8/8/B3K3 w", 2},       // six pawns are more than a rook
    };
    for (const auto& c : cases) {
        setup(c.fen);
        EXPECT_EQ(null_move_reduction(), c.reduction) << c.fen;
    }
}

TEST_F(SearchRules, NullMoveReductionStaysInRange) {
    setup(START_POSITION_FEN);
    null_reduction = 1000;
    EXPECT_EQ(null_move_reduction(), 8);
    null_reduction = -3;
    EXPECT_EQ(null_move_reduction(), 0);
    setup("4k3/pppp4/8/8/8/8/8/R3K3 w");
    null_reduction_low = 1 << 30;
    EXPECT_EQ(null_move_reduction(), 8);
    null_reduction_low = INT32_MIN;
    EXPECT_EQ(null_move_reduction(), 0);
}

TEST_F(SearchRules, RepetitionWithinTheFiftyMoveCounter) {
    for (const int32_t counter : {0, 10}) {
        setup(START_POSITION_FEN);
        current_record().fifty_counter = static_cast<uint8_t>(counter);
        play("g1f3");
        play("g8f6");
        play("f3g1");
        EXPECT_EQ(is_repetition(), 0);
        play("f6g8");
        // Four plies back with the counter at 4 is the position the counter
        // starts from: not compared.
        EXPECT_EQ(is_repetition(), counter == 0 ? 0 : 1) << counter;
    }
    // Positions before the root count too, once a search is under way.
    setup(START_POSITION_FEN);
    current_record().fifty_counter = 10;
    play("g1f3");
    play("g8f6");
    play("f3g1");
    play("f6g8");
    search_ply = 0;
    EXPECT_EQ(is_repetition(), 1);
}

TEST_F(SearchRules, DrawnPositions) {
    const struct {
        const char* fen;
        int32_t drawn;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w", 1},
        {"4k3/8/8/8/8/8/3n4/4KB2 w", 1},
        {"4k3/8/8/8/8/8/8/R3K3 w", 0},
        {"4k3/8/8/8/8/8/8/NN2K3 w", 0},
        {"4k3/7p/8/8/8/8/8/4K3 w", 0},
    };
    for (const auto& c : cases) {
        setup(c.fen);
        EXPECT_EQ(is_drawn_position(), c.drawn) << c.fen;
    }
    // The last move took the only heavy man: not yet a draw.
    setup("4k3/8/8/8/8/8/3r4/4KB2 w");
    play("e1d2");
    EXPECT_EQ(is_drawn_position(), 0);
    // With at most a minor each before and after it, it is.
    setup("4k3/8/8/8/8/8/3p4/4KB1n w");
    play("e1d2");
    EXPECT_EQ(is_drawn_position(), 1);
    setup(START_POSITION_FEN);
    current_record().fifty_counter = 100;
    EXPECT_EQ(is_drawn_position(), 1);
}

TEST_F(SearchRules, PawnPushes) {
    setup("4k3/2P1p3/1p6/3P4/8/6p1/1P4p1/4K3 w");
    const struct {
        int32_t from, to, seventh, sixth;
    } cases[] = {
        {sq("c7"), sq("c8"), 0, 0}, {sq("d5"), sq("d6"), 0, 1}, {sq("b2"), sq("b3"), 0, 0},
        {sq("e7"), sq("e6"), 0, 0}, {sq("g3"), sq("g2"), 1, 0}, {sq("b6"), sq("b5"), 0, 0},
        {sq("e7"), sq("d6"), 0, 0},
    };
    for (const auto& c : cases) {
        const Move m = move_from(c.from, c.to);
        EXPECT_EQ(is_pawn_push_to_7th(&m), c.seventh) << c.from << "-" << c.to;
        EXPECT_EQ(is_pawn_push_to_6th(&m), c.sixth) << c.from << "-" << c.to;
    }
    Move up{B6, B7, WHITE_PAWN, EMPTY, EMPTY, KIND_NORMAL, 0, 0};
    EXPECT_EQ(is_pawn_push_to_7th(&up), 1);
    Move capture{A6, B7, WHITE_PAWN, BLACK_KNIGHT, EMPTY, KIND_NORMAL, 0, 0};
    EXPECT_EQ(is_pawn_push_to_7th(&capture), 1);
    Move down{D4, D3, BLACK_PAWN, EMPTY, EMPTY, KIND_NORMAL, 0, 0};
    EXPECT_EQ(is_pawn_push_to_6th(&down), 1);
    Move knight{B6, B7, WHITE_KNIGHT, EMPTY, EMPTY, KIND_NORMAL, 0, 0};
    EXPECT_EQ(is_pawn_push_to_7th(&knight), 0);
}

TEST_F(SearchRules, NullMoveThreatRepeats) {
    const auto packed = [](int32_t from, int32_t to) { return static_cast<PackedMove>(from | to << 8); };
    const Move knight_moved{C3, E4, WHITE_KNIGHT, EMPTY, EMPTY, KIND_NORMAL, 0, 0};
    const Move elsewhere{H2, H3, WHITE_PAWN, EMPTY, EMPTY, KIND_NORMAL, 0, 0};
    // The same square threatened again.
    EXPECT_EQ(null_threat_repeats(packed(D5, C3), packed(B5, C3), &elsewhere), 1);
    // The threatened knight moved away and is threatened on its new square.
    EXPECT_EQ(null_threat_repeats(packed(D6, E4), packed(B5, C3), &knight_moved), 1);
    // Its new square threatened, but it was not the man threatened before.
    EXPECT_EQ(null_threat_repeats(packed(D6, E4), packed(B5, A3), &knight_moved), 0);
    EXPECT_EQ(null_threat_repeats(packed(D6, F4), packed(B5, C3), &elsewhere), 0);
    // No threat two plies up: a null move there, whose record keeps an old
    // destination, matches nothing.
    Move null_move = knight_moved;
    null_move.from = 0;
    EXPECT_EQ(null_threat_repeats(packed(D6, E4), 0, &null_move), 0);
}

TEST_F(SearchRules, FutilityNeedsMaterialAndNoThreats) {
    setup(START_POSITION_FEN);
    // At the root there is no ply before it to read.
    EXPECT_EQ(futility_allowed(), 1);
    threat_flag[0] = true;
    EXPECT_EQ(futility_allowed(), kRelease043 ? 1 : 0);
    threat_flag[0] = false;
    threat_ext_flag[0] = 1;
    EXPECT_EQ(futility_allowed(), 0);
    threat_ext_flag[0] = 0;
    search_ply = 1;
    threat_ext_flag[0] = 1;
    EXPECT_EQ(futility_allowed(), 0);
    threat_ext_flag[0] = 0;
    threat_flag[0] = true;
    EXPECT_EQ(futility_allowed(), kRelease043 ? 1 : 0);
    search_ply = 2;  // two plies up is not looked at
    EXPECT_EQ(futility_allowed(), 1);
    setup("4k3/pppppppp/8/8/8/8/PPPPPPPP/R2QK2R w");  // 2941 + 1024: an endgame
    EXPECT_EQ(is_endgame(), 0);
    setup("4k3/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w");
    EXPECT_EQ(is_endgame(), 1);
    EXPECT_EQ(futility_allowed(), 0);
}

TEST_F(SearchRules, HistoryReduction) {
    setup(START_POSITION_FEN);
    selectivity_level = 6;
    const Move quiet = move_from(sq("a2"), sq("a3"));
    search_ply = 1;
    nodes = 32767;
    EXPECT_EQ(history_reduction(&quiet), 0);  // too early in the search
    nodes = 1 << 24;
    EXPECT_EQ(history_reduction(&quiet), 2);
    move_ext[0] = 30;
    EXPECT_EQ(history_reduction(&quiet), 0);  // the move itself was extended
    move_ext[0] = 0;
    Move capture = quiet;
    capture.captured = BLACK_PAWN;
    EXPECT_EQ(history_reduction(&capture), 0);
    selectivity_level = 0;
    EXPECT_EQ(history_reduction(&quiet), 0);

    // An extension two to five plies up halves the reduction; six up does not.
    selectivity_level = 6;
    search_ply = 7;
    move_ext[0] = 45;
    EXPECT_EQ(history_reduction(&quiet), 2);
    move_ext[1] = 45;
    EXPECT_EQ(history_reduction(&quiet), 1);
    move_ext[5] = 45;  // the move that led to the node
    EXPECT_EQ(history_reduction(&quiet), 0);
    clear_ply_state();

    // The one-ply threshold is nodes >> (19 - selectivity).
    search_ply = 1;
    nodes = 1 << 20;
    history[board_to_64[sq("a2")]][board_to_64[sq("a3")]] = 127;
    EXPECT_EQ(history_reduction(&quiet), 1);
    history[board_to_64[sq("a2")]][board_to_64[sq("a3")]] = 128;
    EXPECT_EQ(history_reduction(&quiet), 0);
    // Out-of-range settings stay within the shift's range.
    selectivity_level = 40;
    EXPECT_EQ(history_reduction(&quiet), 1);
    selectivity_level = -5;
    EXPECT_EQ(history_reduction(&quiet), 0);
    selectivity_level = INT32_MIN;
    EXPECT_EQ(history_reduction(&quiet), 0);
}

}  // namespace
