#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/make.h"
#include "board/movegen.h"
#include "board/piece_values.h"
#include "board/square_tables.h"
#include "eval/eval.h"
#include "eval/sides.h"
#include "support/eval_support.h"
#include "support/positions.h"

namespace {

struct SeeCase {
    const char* what;
    const char* fen;
    const char* from;
    const char* to;
    int32_t expected;
};

// The values are the release's own: a pawn for a knight is -288 in release
// 0.4.8 and -256 in release 0.4.3.
TEST(See, ExchangeResults) {
    const SeeCase cases[] = {
        {"knight takes a pawn defended by a pawn", "4k3/8/2p5/3p4/8/4N3/8/4K3 w -", "e3", "d5",
         PAWN_VALUE - KNIGHT_VALUE},
        {"knight takes an undefended pawn", "4k3/8/8/3p4/8/4N3/8/4K3 w -", "e3", "d5", 128},
        {"rook takes with a rook behind it", "3rk3/8/8/3p4/8/8/3R4/3RK3 w -", "d2", "d5", 128},
        {"x-rays through the capturing pawn and the defending pawn",
         "q3k3/8/2p5/3r4/4P3/5B2/8/4K3 w -", "e4", "d5", ROOK_VALUE - PAWN_VALUE},
        {"move to a square nobody attacks", "4k3/8/8/8/8/8/8/R3K3 w -", "a1", "a5", 0},
        {"move to a square only the enemy attacks", "4k3/1p6/8/8/8/8/8/R3K3 w -", "a1", "a6", -ROOK_VALUE},
        {"black captures first", "4k3/8/8/2n5/4P3/5P2/8/4K3 b -", "c5", "e4", PAWN_VALUE - KNIGHT_VALUE},
        // A king recaptures last; its value is no end of the list.
        {"queen takes a pawn that only the king defends", "4k3/3p4/8/8/8/8/3Q4/4K3 w -", "d2", "d7",
         PAWN_VALUE - QUEEN_VALUE},
        {"the king cannot recapture against a second attacker", "4k3/3p4/8/8/8/8/3Q4/3RK3 w -", "d2", "d7", 128},
        {"a king takes an undefended pawn", "8/8/8/8/8/3k4/3p4/3K4 w -", "d1", "d2", -29872},
    };
    for (const SeeCase& c : cases) {
        setup(c.fen);
        const std::string before = position_fen();
        EXPECT_EQ(see(sq(c.from), sq(c.to)), c.expected) << c.what;
        EXPECT_EQ(position_fen(), before) << c.what << ": the board is restored";
    }
}

// Every man of both sides on the lines through one square: the lists hold
// them all and the exchange stays within the values involved.
TEST(See, CrowdedSquareStaysInBounds) {
    setup("kqqqqqqq/1qqqqqqq/8/3p4/8/QQQQQQQQ/QQQQQQQK/8 b -");
    const int32_t v = see(sq("d3"), sq("d5"));
    EXPECT_GE(v, -QUEEN_VALUE);
    EXPECT_LE(v, PAWN_VALUE);
}

TEST(Threats, SlotsHoldTheThreeMostThreatenedMen) {
    // Black to move: white's rook, knight and two pawns hang, each to a pawn.
    setup("4k3/8/1p6/R7/1p2p2p/2PN2P1/8/7K b -");
    evaluate();
    find_threatened_pieces();
    const PositionRecord& r = current_record();
    EXPECT_EQ(r.enemy_threat_val[0], 5);
    EXPECT_EQ(r.enemy_threat_sq[0], sq("a5"));
    EXPECT_EQ(r.enemy_threat_val[1], 3);
    EXPECT_EQ(r.enemy_threat_sq[1], sq("d3"));
    // Of the two hanging pawns, the one met first in the list stays ahead.
    EXPECT_EQ(r.enemy_threat_val[2], 1);
    EXPECT_EQ(r.enemy_threat_sq[2], sq("c3"));
}

// Equal losses keep the order of the piece list, which a capture taken back
// changes: the man given back goes behind its king.
TEST(Threats, EqualLossesFollowTheListOrder) {
    setup("4k3/8/8/8/4n3/2P3P1/8/7K b -");
    const PositionRecord& r = current_record();
    evaluate();
    find_threatened_pieces();
    EXPECT_EQ(r.enemy_threat_sq[0], sq("c3"));
    EXPECT_EQ(r.enemy_threat_sq[1], sq("g3"));

    const Move capture = legal_move("e4g3");
    make_move(capture);
    unmake_move(capture);
    evaluate();
    find_threatened_pieces();
    EXPECT_EQ(r.enemy_threat_val[0], 1);
    EXPECT_EQ(r.enemy_threat_sq[0], sq("g3"));
    EXPECT_EQ(r.enemy_threat_val[1], 1);
    EXPECT_EQ(r.enemy_threat_sq[1], sq("c3"));
}

TEST(Threats, NothingHangingLeavesEveryValueZero) {
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    PositionRecord& r = current_record();
    std::memset(r.enemy_threat_val, 9, 3);
    std::memset(r.own_threat_val, 9, 3);
    evaluate();
    find_threatened_pieces();
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.enemy_threat_val[i], 0);
        EXPECT_EQ(r.own_threat_val[i], 0);
    }
}

TEST(Threats, HangingKingIsNeverRecorded) {
    setup("4k3/8/8/8/8/8/3q4/4K3 w -");
    evaluate();
    find_threatened_pieces();
    const PositionRecord& r = current_record();
    EXPECT_EQ(r.own_threat_val[0], 0);
    EXPECT_EQ(r.enemy_threat_val[0], 10);
    EXPECT_EQ(r.enemy_threat_sq[0], sq("d2"));
}

struct GainCase {
    const char* what;
    const char* fen;
    const char* move;
    // What make_move adds that the estimate leaves out on purpose.
    int32_t omitted;
};

// The estimate is the mover's material and piece-square balance after the
// move, as make_move's record has it, except for three deliberate shortcuts.
TEST(MoveGain, AgreesWithTheRecordOfMakeMove) {
    const GainCase cases[] = {
        {"quiet knight move", "r1bqkbnr/pppppppp/2n5/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq", "f3e5", 0},
        {"pawn takes knight", "rnbqkb1r/pppppppp/8/4n3/3P4/8/PPP1PPPP/RNBQKBNR w KQkq", "d4e5", 0},
        {"black queen takes rook", "rnb1kbnr/pppppppp/8/8/8/8/1PPPPPPP/qNBQKBNR b Kkq", "a1b1", 0},
        {"king move", "4k3/8/8/8/8/8/8/4K3 b -", "e8d7", 0},
        {"rook takes queen", "3qk3/8/8/8/8/8/8/3RK3 w -", "d1d8", 0},
        {"promotion leaves the material out", "4k3/1P6/8/8/8/8/8/4K3 w -", "b7b8q", QUEEN_VALUE - PAWN_VALUE},
        {"capturing promotion", "r3k3/1P6/8/8/8/8/8/4K3 w -", "b7a8q", QUEEN_VALUE - PAWN_VALUE},
    };
    for (const GainCase& c : cases) {
        setup(c.fen);
        const int32_t promotion = c.move[4] == 'q' ? own_piece(side_to_move, WHITE_QUEEN) : EMPTY;
        const Move m = move_from(sq(c.move), sq(c.move + 2), promotion);
        const int32_t estimate = estimate_move_gain(&m);
        make_move(m);
        const PositionRecord& after = current_record();
        const int32_t actual = after.material[1] - after.material[0] + after.pst_sum[1] - after.pst_sum[0];
        EXPECT_EQ(estimate + c.omitted, actual) << c.what;
        unmake_move(m);
    }
}

// What make_move adds for a move beyond the estimate: the material of a
// promotion, the castling rook's table entries, and the difference of the
// taken pawn's entries on its own square and on the destination.
int32_t left_out_of_estimate(const Move& m) {
    int32_t v = 0;
    if (m.promotion != EMPTY) v += piece_value[m.promotion] - piece_value[m.piece];
    if (is_castling(m)) {
        const int32_t rook = own_piece(colour_of(m.piece), WHITE_ROOK);
        const bool short_side = m.to > m.from;
        const int32_t rook_from = short_side ? m.from + 3 : m.from - 4;
        const int32_t rook_to = short_side ? m.from + 1 : m.from - 1;
        v += pst[rook][rook_to] - pst[rook][rook_from];
    }
    if (m.kind == KIND_EN_PASSANT) {
        const int32_t victim = m.to - forward(colour_of(m.piece));
        v += pst[m.captured][victim] - pst[m.captured][m.to];
    }
    return v;
}

TEST(MoveGain, AgreesWithMakeMoveOverEveryGeneratedMove) {
    struct Start {
        const char* fen;
        std::initializer_list<const char*> moves;
    };
    const Start starts[] = {
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq", {}},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq", {}},
        {"n1n1k3/1P6/8/8/8/8/6p1/4K2R w K", {}},
        {"n1n1k3/1P6/8/8/8/8/6p1/4K2R b K", {}},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", {"e2e4", "a7a6", "e4e5", "f7f5"}},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", {"a2a3", "d7d5", "a3a4", "d5d4", "c2c4"}},
    };
    int32_t kinds_seen = 0;
    for (const Start& start : starts) {
        setup(start.fen);
        play(start.moves);
        search_ply = 0;  // the moves are the game's, as a new search sees them
        const std::string fen = position_fen();
        generate_moves();
        const std::vector<Move> moves(move_list_start[search_ply], move_list_start[search_ply + 1]);
        ASSERT_FALSE(moves.empty()) << fen;
        for (const Move& m : moves) {
            const int32_t estimate = estimate_move_gain(&m);
            make_move(m);
            const PositionRecord& after = current_record();
            const int32_t actual = after.material[1] - after.material[0] + after.pst_sum[1] - after.pst_sum[0];
            unmake_move(m);
            EXPECT_EQ(estimate + left_out_of_estimate(m), actual) << fen << " move " << int(m.from) << "-" << int(m.to);
            kinds_seen |= m.promotion != EMPTY ? 1 : is_castling(m) ? 2 : m.kind == KIND_EN_PASSANT ? 4 : 0;
        }
        EXPECT_EQ(position_fen(), fen);
    }
    EXPECT_EQ(kinds_seen, 7) << "promotions, castlings and en passant all met";
}

}  // namespace
