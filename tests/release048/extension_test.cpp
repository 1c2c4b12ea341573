#include <gtest/gtest.h>

#include "board/exchange_table.h"
#include "eval/eval.h"
#include "search/extension.h"
#include "search/tt.h"
#include "support/positions.h"
#include "support/search_fixtures.h"

namespace {

// Release 0.4.3 extends by a rule of its own.
using MoveExtension = SearchRules;

TEST_F(MoveExtension, PawnEndingCaptureIsExtendedBeyondOnePly) {
    const struct {
        const char* fen;
        int32_t extension;
    } cases[] = {
        {"4k3/p7/8/3n4/4P3/8/P7/4K3 w", 90},
        {"4k3/p7/8/3r4/4P3/8/P7/4K3 w", 120},
        {"4k3/p7/8/3q4/4P3/8/P7/4K3 w", 150},
    };
    for (const auto& c : cases) {
        setup(c.fen);
        no_threats();
        const Move m = move_from(sq("e4"), sq("d5"));
        EXPECT_EQ(move_extension(&m, 383, 0, 0, 0), c.extension) << c.fen;
        EXPECT_EQ(move_extension(&m, 384, 0, 0, 0), 0) << c.fen;
    }
    // Another man left besides the pawns: no pawn ending.
    setup("4k3/p7/8/3n4/4P3/8/P7/4KB2 w");
    no_threats();
    const Move m = move_from(sq("e4"), sq("d5"));
    EXPECT_EQ(move_extension(&m, 0, 0, 0, 0), 0);
}

TEST_F(MoveExtension, ChecksEvasionsAndMateThreats) {
    setup("4k3/8/8/8/8/8/8/R3K3 w");
    no_threats();
    Move m = move_from(sq("a1"), sq("a8"));
    m.gives_check = 1;
    EXPECT_EQ(move_extension(&m, 0, 1, 1, 0), 60);  // 60 + 45, capped
    m.gives_check = 0;
    EXPECT_EQ(move_extension(&m, 0, 1, 1, 0), 45);
    EXPECT_EQ(move_extension(&m, 0, 1, 2, 0), 20);
    EXPECT_EQ(move_extension(&m, 0, 1, 3, 0), 0);
    const struct {
        int32_t base, extension;
    } threat_cases[] = {{1, 45}, {0, 30}, {-99, 30}, {-100, 20}, {-199, 20}, {-200, 0}};
    for (const auto& c : threat_cases) {
        base_score_at_ply[0] = c.base;
        EXPECT_EQ(move_extension(&m, 0, 0, 0, TT_MATE_THREAT), c.extension) << c.base;
    }
}

TEST_F(MoveExtension, PawnsToTheSeventhRank) {
    // Endgame, promotion square empty and safe.
    setup("8/8/1P6/8/8/8/8/K6k w");
    no_threats();
    Move m = move_from(sq("b6"), sq("b7"));
    EXPECT_EQ(move_extension(&m, 0, 0, 0, 0), 60);
    // The same square attacked by the king and not defended: unsafe.
    black_attacks[sq("b8")] = ATTACK_KING | 1;
    const bool unsafe = exchange_table[WHITE_PAWN][0][ATTACK_KING | 1] != 0;
    EXPECT_EQ(move_extension(&m, 0, 0, 0, 0), unsafe ? 45 : 60);
    // A pawn beside or diagonally behind makes up for it.
    setup("8/8/PP6/8/8/8/8/K6k w");
    no_threats();
    black_attacks[sq("b8")] = ATTACK_KING | 1;
    m = move_from(sq("b6"), sq("b7"));
    EXPECT_EQ(move_extension(&m, 0, 0, 0, 0), 60);
    // Black, mirrored.
    setup("K6k/8/8/8/8/1p6/8/8 b");
    no_threats();
    m = move_from(sq("b3"), sq("b2"));
    EXPECT_EQ(move_extension(&m, 0, 0, 0, 0), 60);
    // With heavy men on the board it is a flat 45.
    setup("1r1qk1r1/8/1P6/8/8/8/8/1R1QK1R1 w");
    no_threats();
    m = move_from(sq("b6"), sq("b7"));
    EXPECT_EQ(move_extension(&m, 0, 0, 0, 0), 45);
}

TEST_F(MoveExtension, PawnsToTheSixthRank) {
    const struct {
        const char* fen;
        const char* from;
        const char* to;
        int32_t extension;
    } cases[] = {
        {"4k3/8/8/1P6/8/8/8/4K3 w", "b5", "b6", 45},
        {"4k3/8/P7/1P6/8/8/8/4K3 w", "b5", "b6", 60},   // own pawn beside
        {"4k3/8/8/PP6/8/8/8/4K3 w", "b5", "b6", 45},    // behind does not count here
        {"4k3/8/8/P7/1P6/8/8/4K3 w", "b4", "b5", 0},
        {"4k3/1n6/8/1P6/8/8/8/4K3 w", "b5", "b6", 20},  // enemy man in front
        {"4k3/p7/p7/1P6/8/8/8/4K3 w", "b5", "a6", 10},  // takes a pawn, enemy in front
        {"4k3/8/8/8/1p6/8/8/4K3 b", "b4", "b3", 45},
        {"4k3/8/8/8/1p6/8/2P5/4K3 b", "b4", "b3", 45},  // an enemy pawn diagonally in front
        {"4k3/8/8/8/1p6/8/2p5/4K3 b", "b4", "b3", 60},  // an own one
        {"rq2k2r/8/8/1P6/8/8/8/RQ2K2R w", "b5", "b6", 30},
    };
    for (const auto& c : cases) {
        setup(c.fen);
        no_threats();
        const Move m = move_from(sq(c.from), sq(c.to));
        EXPECT_EQ(move_extension(&m, 0, 0, 0, 0), c.extension) << c.fen;
    }
}

TEST_F(MoveExtension, KingSafetyDropFromPlyOneOn) {
    setup("4k3/8/8/8/8/8/8/R3K3 w");
    no_threats();
    const Move m = move_from(sq("a1"), sq("a2"));
    search_ply = 1;
    king_safety_at_ply[WHITE][0] = 0;
    king_safety_at_ply[WHITE][1] = -65;
    const struct {
        int32_t base, threat_value, extension;
    } cases[] = {
        {128, 2, 30}, {127, 2, 20}, {64, 2, 20}, {0, 2, 15}, {-1, 2, 0},
        {160, 0, 45}, {159, 0, 30}, {64, 0, 30}, {63, 0, 20}, {-1, 0, 15}, {-128, 0, 15}, {-129, 0, 0},
    };
    for (const auto& c : cases) {
        base_score_at_ply[1] = c.base;
        current_record().enemy_threat_val[0] = static_cast<uint8_t>(c.threat_value);
        EXPECT_EQ(move_extension(&m, 0, 0, 0, 0), c.extension) << c.base << " " << c.threat_value;
    }
    king_safety_at_ply[WHITE][1] = -64;
    EXPECT_EQ(move_extension(&m, 0, 0, 0, 0), 0);
    // At the root nothing is read from a ply before it.
    search_ply = 0;
    king_safety_at_ply[WHITE][0] = -500;
    EXPECT_EQ(move_extension(&m, 0, 0, 0, 0), 0);
}

TEST_F(MoveExtension, RecaptureOfTheOnlyThreatenedMan) {
    setup("4k3/8/1n6/3N4/8/4N3/8/4K3 w");
    play("e1f1");
    play("b6d5");
    ASSERT_EQ(search_ply, 2);
    no_threats();
    PositionRecord& r = current_record();
    r.enemy_threat_sq[0] = static_cast<uint8_t>(sq("d5"));
    r.enemy_threat_val[0] = 3;
    white_attacks[sq("d5")] = ATTACK_MINOR | 1;
    const Move recapture = move_from(sq("e3"), sq("d5"));
    EXPECT_EQ(move_extension(&recapture, 0, 0, 0, 0), 45);
    white_attacks[sq("d5")] = ATTACK_MINOR | 2;  // two attackers
    EXPECT_EQ(move_extension(&recapture, 0, 0, 0, 0), 0);
    white_attacks[sq("d5")] = ATTACK_MINOR | 1;
    r.enemy_threat_val[1] = 1;  // another man hangs too
    EXPECT_EQ(move_extension(&recapture, 0, 0, 0, 0), 0);
    r.enemy_threat_val[1] = 0;
    // A null move before it took nothing, whatever its record held before.
    position_stack[game_ply - 1].move_played.from = 0;
    EXPECT_EQ(move_extension(&recapture, 0, 0, 0, 0), 0);
}

}  // namespace
