#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/keys.h"
#include "board/make.h"
#include "eval/attack_bytes.h"
#include "eval/eval.h"
#include "eval/pawn_hash.h"
#include "eval/pawns.h"
#include "support/eval_support.h"
#include "support/positions.h"

namespace {

std::vector<std::string> squares_of(const uint8_t* list, int32_t capacity) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < capacity && list[i] != 0; ++i)
        names.push_back({static_cast<char>('a' + file_of(list[i])), static_cast<char>('1' + rank_of(list[i]))});
    return names;
}

using Names = std::vector<std::string>;

TEST(PawnAnalysis, DoubledIsolatedBackwardAndPassed) {
    const PawnHashEntry& tripled = cold_pawn_entry("4k3/8/8/8/P7/P7/P7/4K3 w -");
    EXPECT_EQ(squares_of(tripled.doubled[WHITE], 4), (Names{"a3", "a4"}));
    EXPECT_EQ(squares_of(tripled.isolated[WHITE], 4), (Names{"a4"}));
    EXPECT_EQ(squares_of(tripled.passed[WHITE], 8), (Names{"a2", "a3", "a4"}));

    const PawnHashEntry& pair = cold_pawn_entry("4k3/8/8/8/P7/P7/8/4K3 w -");
    EXPECT_EQ(squares_of(pair.isolated[WHITE], 4), (Names{"a4"}));
    EXPECT_EQ(squares_of(pair.doubled[WHITE], 4), (Names{"a4"}));

    const PawnHashEntry& backward = cold_pawn_entry("4k3/8/8/4p3/4P3/3P4/8/4K3 w -");
    EXPECT_EQ(squares_of(backward.backward[WHITE], 4), (Names{"d3"}));
    EXPECT_EQ(squares_of(backward.isolated[BLACK], 4), (Names{"e5"}));
    EXPECT_EQ(squares_of(backward.passed[WHITE], 8), Names{});
    EXPECT_EQ(backward.chain[WHITE], 7);  // e4 defended by d3
    EXPECT_EQ(backward.pawn_files[WHITE], 0x18);
    EXPECT_EQ(backward.min_file[WHITE], 3);
    EXPECT_EQ(backward.max_file[WHITE], 4);
    EXPECT_EQ(backward.min_file[BLACK], 4);
}

TEST(PawnAnalysis, StormSumsRoundTowardMinusInfinity) {
    // f2 and g2 stand side by side: -5 + floor(-5/2) and -6 + floor(-6/2).
    const PawnHashEntry& e = cold_pawn_entry("4k3/8/8/8/8/8/5PP1/4K3 w -");
    EXPECT_EQ(e.storm_kingside[WHITE], -8 - 9);
    EXPECT_EQ(e.storm_queenside[WHITE], 0);
    const PawnHashEntry& black = cold_pawn_entry("4k3/5pp1/8/8/8/8/8/4K3 b -");
    EXPECT_EQ(black.storm_kingside[BLACK], -8 - 9);
}

// A set-up may hold fifteen pawns a side; their sums need more than a byte.
TEST(PawnAnalysis, SumsOfManyPawnsDoNotWrap) {
    // a4-g4 and a5-f5 have a right neighbour (10 each), g5 is defended (7).
    const PawnHashEntry& e = cold_pawn_entry("4k3/8/8/PPPPPPP1/PPPPPPPP/8/8/4K3 w -");
    EXPECT_EQ(e.chain[WHITE], 7 * 10 + 6 * 10 + 7);
}

struct CentreCase {
    const char* what;
    const char* fen;
    int32_t type;
};

TEST(PawnAnalysis, CentreTypes) {
    const CentreCase cases[] = {
        {"no centre pawns", "4k3/pp6/8/8/8/8/PP6/4K3 w -", 0},
        {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", 5},
        {"d4 against e5", "4k3/8/8/4p3/3P4/8/8/4K3 w -", 4},
        {"d-file blocked, e-file open", "4k3/4p3/8/3p4/3P4/8/4P3/4K3 w -", 3},
        {"both centre files blocked", "rnbqkbnr/pp3ppp/4p3/2ppP3/3P4/8/PPP2PPP/RNBQKBNR w KQkq", 2},
        {"two facts, nothing blocked", "4k3/8/3p4/8/3P4/8/8/4K3 w -", 1},
        {"two facts, d-file blocked", "4k3/8/8/3p4/3P4/8/8/4K3 w -", 3},
        // Only the lowest white pawn of a centre file is looked at, so these
        // colour mirrors get different types.
        {"lowest white d-pawn free", "4k3/8/8/3p4/3P4/8/3P4/4K3 w -", 1},
        {"its mirror", "4k3/3p4/8/3p4/3P4/8/8/4K3 b -", 3},
    };
    for (const CentreCase& c : cases) EXPECT_EQ(cold_pawn_entry(c.fen).centre_type, c.type) << c.what;
}

TEST(PawnHash, PositionWithoutPawnsFindsTheZeroEntry) {
    setup("4k3/8/8/8/8/8/8/R3K3 w -");
    clear_pawn_hash();
    ASSERT_EQ(current_record().pawn_key, 0u);
    evaluate();
    const PawnHashEntry* e = pawn_hash_probe(0);
    ASSERT_EQ(e, &pawn_hash[0]);
    EXPECT_EQ(e->passed[WHITE][0], 0);
    EXPECT_EQ(e->min_file[WHITE], 0);
    EXPECT_EQ(e->max_file[WHITE], 0);
}

TEST(PawnHash, EntryBelongsToTheFullKey) {
    const uint32_t key = 0x12345678;
    PawnHashEntry values{};
    values.centre_type = 4;
    PawnHashEntry* stored = pawn_hash_store(key, values);
    EXPECT_EQ(pawn_hash_probe(key), stored);
    EXPECT_EQ(stored->key, key);
    EXPECT_EQ(pawn_hash_probe(key ^ PAWN_HASH_SIZE), nullptr);  // same slot, other structure
}

// Two structures whose keys share the slot replace each other, and neither
// score depends on which was analysed last.
TEST(PawnHash, StructuresSharingASlotReplaceEachOther) {
    std::map<uint32_t, std::pair<int32_t, int32_t>> by_slot;
    std::string fens[2];
    for (int32_t w = A2; w <= H7 && fens[0].empty(); ++w) {
        if (!is_playing_square(w) || w == G7) continue;
        for (int32_t b = A2; b <= H7; ++b) {
            if (!is_playing_square(b) || b == w || b == B2) continue;
            const uint32_t key = zobrist_pawn[WHITE][w] ^ zobrist_pawn[BLACK][b];
            const auto [it, fresh] = by_slot.try_emplace(key & (PAWN_HASH_SIZE - 1), w, b);
            if (fresh) continue;
            const auto [w0, b0] = it->second;
            if ((zobrist_pawn[WHITE][w0] ^ zobrist_pawn[BLACK][b0]) == key) continue;
            for (int32_t i = 0; i < 2; ++i) {
                const int32_t ws = i == 0 ? w0 : w;
                const int32_t bs = i == 0 ? b0 : b;
                std::string rows[8];
                for (int32_t rank = 0; rank < 8; ++rank) rows[rank] = "........";
                rows[0][0] = 'K';
                rows[7][7] = 'k';
                rows[rank_of(ws)][file_of(ws)] = 'P';
                rows[rank_of(bs)][file_of(bs)] = 'p';
                for (int32_t rank = 7; rank >= 0; --rank) fens[i] += rows[rank] + (rank > 0 ? "/" : " w -");
                for (char& c : fens[i])
                    if (c == '.') c = '1';
            }
            break;
        }
    }
    ASSERT_FALSE(fens[0].empty());
    const int32_t cold[2] = {cold_evaluation(fens[0].c_str()), cold_evaluation(fens[1].c_str())};
    setup(fens[0].c_str());
    const uint32_t first_key = current_record().pawn_key;
    evaluate();
    setup(fens[1].c_str());
    EXPECT_EQ(evaluate(), cold[1]);
    EXPECT_EQ(pawn_hash_probe(first_key), nullptr);
    setup(fens[0].c_str());
    EXPECT_EQ(evaluate(), cold[0]);
}

// Five doubled pawns overfill their list of four. The pawns are taken by
// square, so a capture taken back, which moves a man to the front of its
// list, leaves the entry and the score as a fresh set-up has them.
TEST(PawnHash, OverfullListDoesNotDependOnPieceListOrder) {
    const char* fen = "4k3/8/2n5/8/P2P4/P2P3P/P2P3P/4K3 b -";
    const int32_t fresh = cold_evaluation(fen);
    const Names doubled = squares_of(pawn_hash_probe(current_record().pawn_key)->doubled[WHITE], 4);
    EXPECT_EQ(doubled, (Names{"a3", "d3", "h3", "a4"}));

    const Move capture = move_from(sq("c6"), sq("d4"));
    make_move(capture);
    unmake_move(capture);
    ASSERT_EQ(piece_list[king_square(WHITE)][1], sq("d4"));
    clear_pawn_hash();
    EXPECT_EQ(evaluate(), fresh);
    EXPECT_EQ(squares_of(pawn_hash_probe(current_record().pawn_key)->doubled[WHITE], 4), doubled);
}

struct StructureCase {
    const char* what;
    const char* fen;
    int32_t white;
    int32_t black;
    // Release 0.4.3 softens on an unsafe square instead of a safe one.
    int32_t white_043;
    int32_t black_043;
};

TEST(PawnScoring, StructureSums) {
    const StructureCase cases[] = {
        // d3 backward (40, its stop square d4 unsafe, which halves it in
        // release 0.4.3), e4 chained to it (+7); black's e5 isolated (20),
        // halved by the white pawn in front.
        {"backward d3 and isolated e5", "4k3/8/8/4p3/4P3/3P4/8/4K3 w -", -40 + 7, -10, -20 + 7, -10},
        {"isolated d4 with a knight in front", "4k3/8/8/3n4/3P4/8/8/4K3 w -", -20 - 10, 0, -20 - 10, 0},
        // a4 isolated (4, less 3 for the safe square in front), a3 and a4 doubled (8 each).
        {"tripled isolated a-pawns", "4k3/8/8/8/P7/P7/P7/4K3 w -", -1 - 8 - 8, 0, -4 - 8 - 8, 0},
        // Isolated a4 and b6 before squares the enemy takes: release 0.4.3
        // takes 3 off and halves for the enemy pawn that attacks two ahead.
        {"isolated pawns before attacked squares", "4k3/1n6/1p6/8/P7/8/8/4K3 w -", -4, -8, -(4 - 3) / 2,
         -(8 - 3) / 2},
    };
    const PieceCounts none{};
    for (const StructureCase& c : cases) {
        const PawnHashEntry& e = cold_pawn_entry(c.fen);
        EXPECT_EQ(pawn_structure_score(WHITE, e, none), kRelease043 ? c.white_043 : c.white) << c.what;
        EXPECT_EQ(pawn_structure_score(BLACK, e, none), kRelease043 ? c.black_043 : c.black) << c.what;
    }
}

TEST(PawnScoring, PassedPawns) {
    const PieceCounts none[2]{};
    // Rank 7 with a free and safe square in front: 128 + 220, or + 120 with
    // the other side to move. Release 0.4.3 pays those on an attacked square
    // and 20 on a safe one.
    const int32_t safe_to_move = kRelease043 ? 148 : 348;
    const PawnHashEntry& seventh = cold_pawn_entry("4k3/1P6/8/8/8/8/8/4K3 w -");
    EXPECT_EQ(passed_pawn_score(WHITE, seventh, none).value, safe_to_move);
    const PawnHashEntry& seventh_b = cold_pawn_entry("4k3/1P6/8/8/8/8/8/4K3 b -");
    EXPECT_EQ(passed_pawn_score(WHITE, seventh_b, none).value, kRelease043 ? 148 : 248);
    const PawnHashEntry& second = cold_pawn_entry("4k3/8/8/8/8/8/6p1/K7 b -");
    EXPECT_EQ(passed_pawn_score(BLACK, second, none).value, safe_to_move);

    // A rook behind the pawn adds half the base plus 4; the enemy king in
    // front of it takes half the base plus 6 (not in release 0.4.3).
    PieceCounts rooks[2]{};
    rooks[WHITE].rooks = 1;
    const PawnHashEntry& behind = cold_pawn_entry("7k/8/8/3P4/8/8/8/3R3K w -");
    EXPECT_EQ(passed_pawn_score(WHITE, behind, rooks).value, 48 + 28);
    const PawnHashEntry& blockade = cold_pawn_entry("3k4/8/8/3P4/8/8/8/3R3K w -");
    EXPECT_EQ(passed_pawn_score(WHITE, blockade, rooks).value, kRelease043 ? 48 + 28 : 48 + 28 - 30);
}

}  // namespace
