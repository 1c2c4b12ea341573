#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/exchange_table.h"
#include "board/fen.h"
#include "board/make.h"
#include "board/movegen.h"
#include "eval/attack_bytes.h"
#include "eval/eval.h"
#include "eval/king.h"
#include "eval/pawn_hash.h"
#include "eval/sides.h"
#include "eval/square_sets.h"
#include "settings.h"
#include "support/eval_positions.h"
#include "support/eval_support.h"
#include "support/positions.h"

namespace {

// Positions of every phase and of the special endgames: the benchmark's
// and these, with no king on h2 or h7 either.
constexpr std::array<const char*, 2> kMoreMiddlegames = {
    "r2qkbnr/Bpp1pppp/1pn5/3p4/8/8/PPPPPPPP/RN1QKBNR w KQkq",
    "rnbq1rk1/ppp2ppp/3p1n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQ1K1R w -",
};
constexpr std::array<const char*, 6> kMoreEndgames = {
    "8/8/8/4k3/8/8/8/2B1KN2 w -",
    "8/k7/8/8/8/8/P7/K1B5 w -",
    "8/8/4k3/4p3/8/2N5/8/4K3 w -",
    "k7/8/8/8/8/8/PPPPPPPP/QQQQQQQK b -",
    "4k3/pppppppp/p7/8/8/8/PPPPPPPP/4K3 w -",
    "bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w KQkq",
};
constexpr auto kVariedPositions = joined(kMiddlegamePositions, kMoreMiddlegames, kEndgamePositions, kMoreEndgames);

TEST_F(Evaluate, StartPositionIsLevelForEitherSide) {
    EXPECT_EQ(cold_evaluation("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq"), 0);
    EXPECT_EQ(cold_evaluation("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq"), 0);
}

// Mirroring the ranks and swapping the colours and the side to move gives
// the same score, in every playing style.
TEST_F(Evaluate, ColourMirrorScoresAlike) {
    for (int32_t style = 0; style < 4; ++style) {
        playing_style = style;
        for (const char* fen : kVariedPositions) {
            const int32_t original = cold_evaluation(fen);
            const std::string mirrored = position_fen(true);
            EXPECT_EQ(cold_evaluation(mirrored.c_str()), original) << fen << " / " << mirrored << " style " << style;
        }
    }
}

// The two asymmetries that the tables write down: the endgame king table
// has 1 on h2 but 4 on h7, and the centre type looks at the lowest white
// pawn of a centre file only.
TEST_F(Evaluate, DeliberateAsymmetriesOfTheColourMirror) {
    // King on h2 against its mirror on h7: 3 in the endgame score and 3 in
    // the king-and-pawn term, which release 0.4.3 does not have.
    const char* king_on_h2 = "8/pp3k2/8/8/8/8/PP5K/8 w -";
    const int32_t original = cold_evaluation(king_on_h2);
    const std::string mirrored = position_fen(true);
    EXPECT_EQ(cold_evaluation(mirrored.c_str()) - original, kRelease043 ? 3 : 6);

    // With the bishop pair, centre type 1 gives 50 and type 3 gives 15
    // (release 0.4.3: 30 and 10).
    const char* doubled_d_pawns = "2b1k3/8/8/3p4/3P4/8/3P4/2B1KB2 w -";
    const int32_t pair_original = cold_evaluation(doubled_d_pawns);
    EXPECT_EQ(pawn_hash_probe(current_record().pawn_key)->centre_type, 1);
    const std::string pair_mirrored = position_fen(true);
    EXPECT_EQ(cold_evaluation(pair_mirrored.c_str()) - pair_original, kRelease043 ? 10 - 30 : 15 - 50);
    EXPECT_EQ(pawn_hash_probe(current_record().pawn_key)->centre_type, 3);
}

// A full list of four keeps the pawns met first, taken by square from rank
// 1 up for both colours: five doubled white pawns drop d4 (30), their
// black mirror drops h6 (8) instead of d5.
TEST_F(Evaluate, OverfullPawnListIsNotColourSymmetric) {
    const int32_t original = cold_evaluation("4k3/8/8/8/P2P4/P2P3P/P2P3P/4K3 w -");
    const std::string mirrored = position_fen(true);
    EXPECT_EQ(cold_evaluation(mirrored.c_str()) - original, -22);
}

// Positions where the mirror may differ on purpose: a king on h2 or h7, two
// pawns of one side on a centre file, or a full list in the pawn entry.
bool deliberately_asymmetric() {
    for (int32_t side = 0; side < 2; ++side) {
        if (king_square(side) == H2 || king_square(side) == H7) return true;
        for (int32_t file : {3, 4}) {
            int32_t pawns = 0;
            for (int32_t rank = 1; rank < 7; ++rank) pawns += board[square_of(file, rank)] == own_piece(side, WHITE_PAWN);
            if (pawns > 1) return true;
        }
    }
    const PawnHashEntry& e = *pawn_hash_probe(current_record().pawn_key);
    for (int32_t side = 0; side < 2; ++side)
        if (e.doubled[side][3] != 0 || e.backward[side][3] != 0 || e.passed[side][7] != 0)
            return true;
    return false;
}

// Along random games: the score after the moves equals that of a fresh
// set-up of the same position, and that of its colour mirror.
TEST_F(Evaluate, RandomGamesAgreeWithSetUpAndMirror) {
    uint32_t random = 20240601;
    int32_t compared = 0;
    for (int32_t game = 0; game < 30; ++game) {
        std::vector<Move> played;
        for (int32_t ply = 0; ply < 120; ++ply) {
            setup(START_POSITION_FEN);
            for (const Move& m : played) make_move(m);
            search_ply = 0;
            generate_legal_moves();
            const int32_t count = static_cast<int32_t>(move_list_start[1] - move_list_start[0]);
            if (count == 0) break;
            random = random * 1103515245 + 12345;
            const Move m = move_list_start[0][(random >> 8) % static_cast<uint32_t>(count)];
            make_move(m);
            played.push_back(m);
            const int32_t after_moves = evaluate();
            const std::string fen = position_fen();
            const std::string mirrored = position_fen(true);
            ASSERT_EQ(cold_evaluation(fen.c_str()), after_moves) << fen;
            if (deliberately_asymmetric()) continue;
            ASSERT_EQ(cold_evaluation(mirrored.c_str()), after_moves) << fen;
            ++compared;
        }
    }
    EXPECT_GT(compared, 2000);
}

// A score depends on the position alone: not on what the pawn hash holds,
// not on the positions evaluated before, not on how the men got there.
TEST_F(Evaluate, ScoreDoesNotDependOnHistory) {
    std::vector<int32_t> cold;
    for (const char* fen : kVariedPositions) cold.push_back(cold_evaluation(fen));
    for (int32_t round = 0; round < 2; ++round)
        for (size_t i = 0; i < cold.size(); ++i) {
            setup(kVariedPositions[i]);
            EXPECT_EQ(evaluate(), cold[i]) << kVariedPositions[i] << " round " << round;
        }

    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    play({"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5c6", "d7c6", "e1g1", "f7f6", "d2d4", "e5d4", "f3d4", "c6c5"});
    const int32_t after_moves = evaluate();
    const std::string fen = position_fen();
    EXPECT_EQ(cold_evaluation(fen.c_str()), after_moves) << fen;
}

TEST_F(Evaluate, PerPlyRecords) {
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    const int32_t at_root = evaluate();
    play({"e2e4"});
    ASSERT_EQ(search_ply, 1);
    const int32_t after_e4 = evaluate();
    const PositionRecord& r = current_record();
    EXPECT_EQ(eval_at_ply[0], at_root);
    EXPECT_EQ(eval_at_ply[1], after_e4);
    EXPECT_EQ(base_score_at_ply[1], r.material[0] - r.material[1] + r.pst_sum[0] - r.pst_sum[1]);

    // An early answer of a special ending stores too.
    setup("8/8/8/4k3/8/8/4P3/4K3 w -");
    eval_at_ply[0] = 12345;
    EXPECT_EQ(eval_at_ply[0], evaluate());

    // Plies beyond the records' end, left by game moves that no search
    // counted back, use the last record.
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    search_ply = 200;
    EXPECT_EQ(evaluate(), eval_at_ply[MAX_PLY - 1]);
    search_ply = 0;
}

// In a middlegame only the middlegame score counts, so the styles differ by
// exactly their king terms: the king-safety weight (1, 2, 2, 3) and the
// shelter, which only Normal and Active add.
TEST_F(Evaluate, PlayingStylesDifferByTheirKingTerms) {
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq",
                            "r1b2rk1/pp1nqppp/2p1p3/3pP3/3P1P2/2NB4/PPPQ2PP/2KR3R b -"}) {
        int32_t score[5];
        for (int32_t style = 0; style < 5; ++style) {
            playing_style = style;
            score[style] = cold_evaluation(fen);
            EXPECT_EQ(eval_weights[WEIGHT_KING_SAFETY], king_safety_weight(style));
        }
        const int32_t s = side_to_move == WHITE ? 1 : -1;
        const int32_t king = king_safety_at_ply[WHITE][0] - king_safety_at_ply[BLACK][0];
        const int32_t centre_type = pawn_hash_probe(current_record().pawn_key)->centre_type;
        const int32_t shelter = king_shelter(WHITE, centre_type) - king_shelter(BLACK, centre_type);
        ASSERT_NE(king, 0) << fen;
        EXPECT_EQ(score[3] - score[2], s * king) << fen;
        EXPECT_EQ(score[1] - score[0], s * king) << fen;
        EXPECT_EQ(score[1] - score[2], s * shelter) << fen;
        EXPECT_EQ(score[4], score[2]) << fen << ": an unknown style plays as Aggressive";
    }
}

// The attack bytes are rebuilt in full: whatever an earlier position left,
// on the board or in the frame, is gone, and the frame reads as unattacked.
TEST(AttackBytes, RebuiltInFullWithTheFrameUnattacked) {
    for (const char* fen : kVariedPositions) {
        const int32_t clean = cold_evaluation(fen);
        uint8_t white[256];
        uint8_t black[256];
        std::memcpy(white, white_attacks, sizeof white);
        std::memcpy(black, black_attacks, sizeof black);
        std::memset(white_attacks, 0xFF, sizeof white_attacks);
        std::memset(black_attacks, 0xFF, sizeof black_attacks);
        clear_pawn_hash();
        EXPECT_EQ(evaluate(), clean) << fen;
        for (int32_t s = 0; s < 256; ++s) {
            ASSERT_EQ(white_attacks[s], white[s]) << fen << " square " << s;
            ASSERT_EQ(black_attacks[s], black[s]) << fen << " square " << s;
            if (!is_playing_square(s)) {
                ASSERT_EQ(white_attacks[s], 0) << fen << " square " << s;
                ASSERT_EQ(black_attacks[s], 0) << fen << " square " << s;
            }
        }
    }
}

// The threat finder takes the men under attack from the evaluation; they
// must be the men whose square's byte counts an attacker of the other side,
// also where eight or more attackers leave the bytes built man by man (and
// where exactly eight carry out of the count, which then reads as none).
TEST(AttackBytes, AttackedMenAgreeWithTheBytes) {
    std::vector<const char*> fens(std::begin(kVariedPositions), std::end(kVariedPositions));
    fens.push_back("k7/8/3N1N2/2N3N1/4p3/2NP1PN1/3N1N2/7K w -");
    fens.push_back("4k3/8/2N1N3/1N3N2/3p4/1N3N2/2N1N3/K7 b -");
    fens.push_back("kqqqqqqq/1qqqqqqq/8/3p4/8/QQQQQQQQ/QQQQQQQK/8 b -");
    for (const char* fen : fens) {
        cold_evaluation(fen);
        SquareSet expected[2] = {0, 0};
        for (int32_t s = 0; s < 256; ++s) {
            if (!is_playing_square(s) || !is_man(board[s])) continue;
            const int32_t side = board[s] <= WHITE_KING ? WHITE : BLACK;
            if ((attacks_of(1 - side)[s] & ATTACK_COUNT_MASK) != 0) expected[side] |= set_of(s);
        }
        EXPECT_EQ(attacked_men[WHITE], expected[WHITE]) << fen;
        EXPECT_EQ(attacked_men[BLACK], expected[BLACK]) << fen;
    }
}

struct AttackCase {
    const char* what;
    const char* fen;
    const char* square;
    int32_t white;
    int32_t black;
};

TEST(AttackBytes, CountsAndKinds) {
    const AttackCase cases[] = {
        {"start position f3: two pawns, a knight and the queen behind e2",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "f3", 4 | ATTACK_PAWN | ATTACK_MINOR | ATTACK_QUEEN, 0},
        {"a rook behind its queen counts without its kind", "4k3/8/8/8/8/8/Q7/R3K3 w -", "a3", 2 | ATTACK_QUEEN, 0},
        {"a bishop reaches past its pawn", "4k3/8/8/8/8/2P5/1B6/4K3 w -", "d4", 2 | ATTACK_PAWN | ATTACK_MINOR, 0},
        {"a queen reaches past its pawn", "4k3/8/8/8/8/2P5/1Q6/4K3 w -", "d4", 2 | ATTACK_PAWN | ATTACK_QUEEN, 0},
        {"a bishop does not reach past a pawn behind it", "4k3/8/8/8/8/2B5/1P6/4K3 w -", "a1", 0, 0},
        {"only the king covers d2", "4k3/8/8/8/8/8/8/4K3 w -", "d2", 1 | ATTACK_KING, 0},
        {"an eighth attacker carries into the pawn bit", "4k3/8/2N1N3/1N3N2/8/1N3N2/2N1N3/K7 w -", "d4",
         ATTACK_PAWN | ATTACK_MINOR, 0},
        {"black pawns attack downward", "4k3/8/8/3p4/8/8/8/4K3 w -", "e4", 0, 1 | ATTACK_PAWN},
        {"a bishop behind its queen counts without its kind", "4k3/8/8/8/8/8/1Q6/B3K3 w -", "c3", 2 | ATTACK_QUEEN,
         0},
        {"a rook behind its rook counts with its kind", "4k3/8/8/8/8/8/R7/R3K3 w -", "a3", 2 | ATTACK_ROOK, 0},
        {"a queen behind her rook counts with her kind", "4k3/8/8/8/8/8/R7/Q3K3 w -", "a3",
         2 | ATTACK_ROOK | ATTACK_QUEEN, 0},
        {"a black bishop reaches past its pawn downward", "4k3/1b6/2p5/8/8/8/8/4K3 b -", "d5", 0,
         2 | ATTACK_PAWN | ATTACK_MINOR},
        {"behind its queen a bishop reaches past a pawn as a bare count", "4k3/8/8/8/8/3P4/2Q5/1B2K3 w -", "e4",
         3 | ATTACK_PAWN | ATTACK_QUEEN, 0},
        // Taken in list order, by square: the eighth attacker's carry runs
        // through the pawn and minor bits into the rook bit, and the last
        // ones set their minor bit again.
        {"ten attackers of two kinds", "k7/8/3N1N2/2N3N1/8/2NP1PN1/3N1N2/7K w -", "e4",
         2 | ATTACK_MINOR | ATTACK_ROOK, 0},
        {"beside the crowded square the bytes count as usual", "k7/8/3N1N2/2N3N1/8/2NP1PN1/3N1N2/7K w -", "d5",
         2 | ATTACK_MINOR, 0},
    };
    for (const AttackCase& c : cases) {
        cold_evaluation(c.fen);
        EXPECT_EQ(white_attacks[sq(c.square)], c.white) << c.what;
        EXPECT_EQ(black_attacks[sq(c.square)], c.black) << c.what;
    }
}

}  // namespace
