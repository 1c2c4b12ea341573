#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "board/attack.h"
#include "board/board.h"
#include "board/consistency.h"
#include "board/keys.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/perft.h"
#include "search/tt.h"
#include "support/position_snapshot.h"
#include "support/positions.h"
#include "tests/chess960/castling_support.h"

// Node counts of Chess960 positions, and a walk that checks every castling
// on the way: legal, flagged by its real effect, its incremental fields and
// keys equal to a fresh computation, and everything given back by unmaking.

namespace {

struct PerftCase {
    const char* fen;
    std::vector<uint64_t> counts;  // from depth 1 on
};

// The commonly used Chess960 perft positions (their castling fields name the
// rook files; K, Q, k and q name the same rooks here).
const PerftCase kPublished[] = {
    {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq", {21, 528, 12189, 326672}},
    {"2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w KQkq", {21, 807, 18002, 667366}},
    {"b1q1rrkb/pppppppp/3nn3/8/P7/1PPP4/4PPPP/BQNNRKRB w KQ", {20, 479, 10471, 273318}},
    {"qbbnnrkr/2pp2pp/p7/1p2pp2/8/P3PP2/1PPP1KPP/QBBNNR1R w kq", {22, 593, 13440, 382958}},
    {"1nbbnrkr/p1p1ppp1/3p4/1p3P1p/3Pq2P/8/PPP1P1P1/QNBBNRKR w KQkq", {28, 1120, 31058, 1171749}},
    {"qnbnr1kr/ppp1b1pp/4p3/3p1p2/8/2NPP3/PPP1BPPP/QNB1R1KR w KQkq", {29, 899, 26578, 824055}},
    {"q1bnrkr1/ppppp2p/2n2p2/4b1p1/2NP4/8/PPP1PPPP/QNB1RRKB w kq", {30, 860, 24566, 732757}},
    {"qbn1brkr/ppp1p1p1/2n4p/3p1p2/P7/6PP/QPPPPP2/1BNNBRKR w KQkq", {25, 635, 17054, 465806}},
    {"qnnbbrkr/1p2ppp1/2pp3p/p7/1P5P/2NP4/P1P1PPP1/Q1NBBRKR w KQkq", {24, 572, 15243, 384260}},
    {"qn1rbbkr/ppp2p1p/1n1pp1p1/8/3P4/P6P/1PP1PPPK/QNNRBB1R w kq", {28, 811, 23175, 679699}},
};

// King and rooks in the arrangements where castling is unusual: king beside
// its rook, king or rook already on its destination, the king landing on
// its rook's square, a rook that shields the destination; checked against
// an independent move generator.
const PerftCase kArrangements[] = {
    {"1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w KQkq", {24, 576, 13542, 318338}},
    {"r5kr/pppppppp/8/8/8/8/PPPPPPPP/R5KR w KQkq", {24, 576, 13542, 318326}},
    {"2rk3r/pppppppp/8/8/8/8/PPPPPPPP/2RK3R w KQkq", {24, 576, 13566, 319462}},
    {"1rk4r/pppppppp/8/8/8/8/PPPPPPPP/1RK4R w KQkq", {24, 576, 13542, 318333}},
    {"rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w KQkq", {24, 576, 13518, 317199}},
    {"3rk2r/pppppppp/8/8/8/8/PPPPPPPP/3RK2R w KQkq", {24, 576, 13566, 319462}},
    {"1r3kr1/8/8/8/8/8/8/1R3KR1 w KQkq", {23, 439, 9836, 209468}},
    {"r5kr/8/8/8/8/8/8/R5KR w KQkq", {24, 479, 11069, 242097}},
    {"2rk3r/8/8/8/8/8/8/2RK3R b KQkq", {23, 441, 9924, 213219}},
    {"rk5r/8/8/8/8/8/8/RK5R w KQkq", {24, 479, 11099, 242723}},
    {"3rk2r/8/8/8/8/8/8/3RK2R b KQkq", {23, 441, 9853, 210681}},
    {"4kr2/8/8/8/8/8/8/4KR2 w KQkq", {12, 116, 1701, 24667}},
    {"4k3/8/8/8/8/8/8/rR2K3 w Q", {8, 97, 1400, 21690}},
    {"4k3/8/8/8/3b4/8/8/RK6 w Q", {11, 180, 2761, 37774}},
    {"3k4/8/8/8/8/8/8/1R3K2 w Q", {17, 74, 1357, 7304}},
};

std::string divide(int32_t depth) {
    std::ostringstream out;
    for (const Move& m : generated(generate_legal_moves)) {
        char text[MOVE_TEXT_SIZE];
        make_move(m);
        out << move_to_string(m, text) << "(" << int{m.from} << "-" << int{m.to} << "): "
            << perft_bulk(depth - 1) << "\n";
        unmake_move(m);
    }
    return out.str();
}

void expect_counts(const PerftCase& c) {
    for (int32_t depth = 1; depth <= static_cast<int32_t>(c.counts.size()); ++depth) {
        setup(c.fen);
        const uint64_t leaves = perft_bulk(depth);
        EXPECT_EQ(leaves, c.counts[depth - 1]) << c.fen << " depth " << depth << "\n" << divide(depth);
        if (leaves != c.counts[depth - 1]) break;
    }
}

TEST(Chess960Perft, PublishedPositions) {
    for (const PerftCase& c : kPublished) expect_counts(c);
}

TEST(Chess960Perft, UnusualArrangementsOfKingAndRooks) {
    for (const PerftCase& c : kArrangements) expect_counts(c);
}

// The legal list equals the pseudo-legal one less the moves that leave the
// king attacked, in the same order; every castling is checked as it is made.
void checked_walk(int32_t depth, std::vector<std::string>& faults, uint64_t& castlings) {
    if (faults.size() > 5) return;
    const std::vector<Move> pseudo = generated(generate_moves);
    std::vector<Move> legal_by_making;
    std::vector<Move> en_passant;
    for (const Move& m : pseudo) {
        if (!is_castling(m)) {
            make_move(m);
            const bool legal = in_check(1 - side_to_move) == 0;
            unmake_move(m);
            if (legal) (m.kind == KIND_EN_PASSANT ? en_passant : legal_by_making).push_back(m);
            continue;
        }
        ++castlings;
        char text[MOVE_TEXT_SIZE];
        const std::string name = std::string(move_to_string(m, text)) + " from " + std::to_string(m.from);
        const PositionSnapshot before = PositionSnapshot::take();
        const uint64_t packed_key = update_key_for_packed_move(current_record().hash_key, pack_move(&m));
        make_move(m);
        const std::string mismatch = position_mismatch();
        if (!mismatch.empty()) faults.push_back(name + ": " + mismatch);
        if (in_check(1 - side_to_move) != 0) faults.push_back(name + " leaves the king attacked");
        if ((m.gives_check != 0) != (in_check(side_to_move) != 0)) faults.push_back(name + ": check flag");
        if (packed_key != current_record().hash_key) faults.push_back(name + ": packed key");
        unmake_move(m);
        if (!(PositionSnapshot::take() == before)) faults.push_back(name + ": not restored");
        legal_by_making.push_back(m);
    }
    legal_by_making.insert(legal_by_making.end(), en_passant.rbegin(), en_passant.rend());
    const std::vector<Move> legal = generated(generate_legal_moves);
    bool same = legal.size() == legal_by_making.size();
    for (size_t i = 0; same && i < legal.size(); ++i)
        same = legal[i].from == legal_by_making[i].from && legal[i].to == legal_by_making[i].to &&
               legal[i].kind == legal_by_making[i].kind && legal[i].promotion == legal_by_making[i].promotion;
    if (!same) faults.push_back("legal list differs at ply " + std::to_string(search_ply));
    if (depth == 1) return;
    for (const Move& m : legal) {
        make_move(m);
        checked_walk(depth - 1, faults, castlings);
        unmake_move(m);
    }
}

TEST(Chess960Perft, EveryCastlingOfAWalkIsSound) {
    uint64_t castlings = 0;
    auto walk = [&castlings](std::span<const PerftCase> cases) {
        for (const PerftCase& c : cases) {
            setup(c.fen);
            std::vector<std::string> faults;
            checked_walk(3, faults, castlings);
            std::string all;
            for (const std::string& f : faults) all += f + "\n";
            EXPECT_TRUE(faults.empty()) << c.fen << ":\n" << all;
        }
    };
    walk(kPublished);
    walk(kArrangements);
    EXPECT_GT(castlings, 1000u);
}

}  // namespace
