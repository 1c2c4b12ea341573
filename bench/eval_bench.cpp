// Evaluations per second: a fixed set of positions of every phase, each
// evaluated many times in a row with a warm pawn hash and then with the
// pawn hash spoilt before every call; and the positions of a short game,
// evaluated one after another while its moves are made and taken back, so
// that consecutive calls differ as they do in a search.
// Usage: eval_bench [rounds]
//        eval_bench --digest [plies]
// The digest mode evaluates every node of a tree of legal moves below each
// position, in every playing style, and prints a digest of all that the
// evaluation leaves behind: the scores, the per-ply records, both attack
// arrays, the pawn hash entry and the threat slots. Two builds whose digests
// agree evaluate alike.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "board/board.h"
#include "board/exchange_table.h"
#include "board/fen.h"
#include "board/keys.h"
#include "board/make.h"
#include "board/movegen.h"
#include "eval/eval.h"
#include "eval/pawn_hash.h"
#include "frontend/game_setup.h"
#include "frontend/init.h"
#include "settings.h"
#include "tests/support/eval_positions.h"

namespace {

// The benchmark's own positions, in their places between those it shares
// with the evaluation's tests: the order is part of the digest.
constexpr std::array<const char*, 3> kOwnAfterMiddlegames = {
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w -",
    "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN1B3/PPP2PPP/R2Q1RK1 w -",
    "3r2k1/pp3ppp/2p5/4P3/2P5/1P3P2/P5PP/3R2K1 b -",
};
constexpr std::array<const char*, 3> kOwnAfterEndgames = {
    "4r1k1/5ppp/8/8/8/8/q4PPP/1Q2R1K1 w -",
    "r1bqk2r/pp1nbppp/2p1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQkq",
    "6k1/5p2/6p1/8/7P/6P1/5P1K/3q4 w -",
};
constexpr auto kPositions = joined(kMiddlegamePositions, kOwnAfterMiddlegames, kEndgamePositions, kOwnAfterEndgames);
constexpr int32_t kPositionCount = static_cast<int32_t>(kPositions.size());

// Besides those, for the digest: squares with more attackers than the attack
// bytes count, men seen through and pawns seen past.
const char* const kDigestExtras[] = {
    "k7/8/3N1N2/2N3N1/8/2NP1PN1/3N1N2/4K3 w - -",
    "4k3/3n1n2/2np1pn1/8/2n3n1/3n1n2/8/K7 b - -",
    "3qk3/2pqp3/3r4/8/3q4/8/8/3QK3 b - -",
    "7k/8/3Q4/2QQ4/1Q1p1Q2/2QQQ3/3Q4/K7 w - -",
    "r2qk2r/pb1nbppp/1p1ppn2/2p5/2PP4/1PBQPN2/P2NBPPP/R4RK1 w kq -",
    "2kr3r/pbpq1ppp/1pnbpn2/3p4/3P4/1PNBPN2/PBPQ1PPP/2KR3R b - -",
};

// A short game with captures, both castlings' worth of king moves and a mate.
const char* const kGame[] = {
    "e2e4", "e7e5", "g1f3", "d7d6", "d2d4", "c8g4", "d4e5", "g4f3", "d1f3", "d6e5", "f1c4",
    "g8f6", "f3b3", "d8e7", "b1c3", "c7c6", "c1g5", "b7b5", "c3b5", "c6b5", "c4b5", "b8d7",
    "e1c1", "a8d8", "d1d7", "d8d7", "h1d1", "e7e6", "b5d7", "f6d7", "b3b8", "d7b8", "d1d8",
};
constexpr int32_t kGameLength = sizeof kGame / sizeof kGame[0];

int32_t square_from_text(const char* text) { return square_of(text[0] - 'a', text[1] - '1'); }

Move game_move(const char* text) {
    const int32_t from = square_from_text(text);
    const int32_t to = square_from_text(text + 2);
    Move m{};
    m.from = static_cast<uint8_t>(from);
    m.to = static_cast<uint8_t>(to);
    m.piece = board[from];
    m.captured = board[to];
    if (m.piece == WHITE_KING && from == E1 && (to == G1 || to == C1)) m.kind = to == G1 ? KIND_WHITE_OO : KIND_WHITE_OOO;
    if (m.piece == BLACK_KING && from == E8 && (to == G8 || to == C8)) m.kind = to == G8 ? KIND_BLACK_OO : KIND_BLACK_OOO;
    return m;
}

// FNV-1a over everything fed to it.
struct Digest {
    uint64_t value = 1469598103934665603ull;
    void add_bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    void add(int64_t v) { add_bytes(&v, sizeof v); }
};

void digest_entry(Digest& d, const PawnHashEntry& e) {
    d.add(e.key);
    for (int32_t side = 0; side < 2; ++side) {
        d.add_bytes(e.isolated[side], 4);
        d.add_bytes(e.doubled[side], 4);
        d.add_bytes(e.backward[side], 4);
        d.add_bytes(e.passed[side], 8);
        d.add(e.pawn_files[side]);
    }
    const int32_t fields[] = {e.storm_kingside[WHITE],     e.storm_kingside[BLACK],    e.storm_queenside[WHITE],
                              e.storm_queenside[BLACK],    e.min_file[WHITE],          e.max_file[WHITE],
                              e.min_file[BLACK],           e.max_file[BLACK],          e.chain[WHITE],
                              e.chain[BLACK],              e.centre_type,              e.light_pawns[WHITE],
                              e.dark_pawns[WHITE],         e.light_pawns[BLACK],       e.dark_pawns[BLACK],
                              e.light_centre_pawns[WHITE], e.dark_centre_pawns[WHITE], e.light_centre_pawns[BLACK],
                              e.dark_centre_pawns[BLACK]};
    for (int32_t v : fields) d.add(v);
}

void digest_evaluation(Digest& d) {
    const int32_t ply = search_ply < MAX_PLY ? search_ply : MAX_PLY - 1;
    for (int32_t style = 0; style < 4; ++style) {
        playing_style = style;
        d.add(evaluate());
        find_threatened_pieces();
        d.add(base_score_at_ply[ply]);
        d.add(eval_at_ply[ply]);
        d.add(king_safety_at_ply[WHITE][ply]);
        d.add(king_safety_at_ply[BLACK][ply]);
        d.add(eval_weights[WEIGHT_KING_SAFETY]);
        d.add_bytes(white_attacks, sizeof white_attacks);
        d.add_bytes(black_attacks, sizeof black_attacks);
        const PositionRecord& r = current_record();
        d.add_bytes(r.enemy_threat_sq, 3);
        d.add_bytes(r.enemy_threat_val, 3);
        d.add_bytes(r.own_threat_sq, 3);
        d.add_bytes(r.own_threat_val, 3);
        const PawnHashEntry* e = pawn_hash_probe(r.pawn_key);
        d.add(e != nullptr);
        if (e != nullptr) digest_entry(d, *e);
    }
    playing_style = 0;
}

int64_t digest_tree(Digest& d, int32_t plies) {
    digest_evaluation(d);
    if (plies == 0) return 1;
    generate_legal_moves();
    const Move* const begin = move_list_start[search_ply];
    const Move* const end = move_list_start[search_ply + 1];
    int64_t nodes = 1;
    for (const Move* m = begin; m != end; ++m) {
        make_move(*m);
        nodes += digest_tree(d, plies - 1);
        unmake_move(*m);
    }
    return nodes;
}

int digest_mode(int32_t plies) {
    Digest total;
    int64_t nodes = 0;
    std::vector<const char*> fens(std::begin(kPositions), std::end(kPositions));
    fens.insert(fens.end(), std::begin(kDigestExtras), std::end(kDigestExtras));
    for (const char* fen : fens) {
        if (set_up_game(fen) != 0) {
            std::printf("cannot set up %s\n", fen);
            return 1;
        }
        Digest d;
        const int64_t n = digest_tree(d, plies);
        nodes += n;
        total.add(static_cast<int64_t>(d.value));
        std::printf("%-64s %9lld nodes, digest %016llx\n", fen, static_cast<long long>(n),
                    static_cast<unsigned long long>(d.value));
    }
    std::printf("digest: %lld nodes, %016llx\n", static_cast<long long>(nodes),
                static_cast<unsigned long long>(total.value));
    return 0;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    init_zobrist();
    init_engine();
    if (argc > 1 && std::strcmp(argv[1], "--digest") == 0) return digest_mode(argc > 2 ? std::atoi(argv[2]) : 3);
    const int32_t rounds = argc > 1 ? std::atoi(argv[1]) : 200000;

    int64_t checksum = 0;
    int64_t calls = 0;
    auto start = std::chrono::steady_clock::now();
    for (const char* fen : kPositions) {
        set_up_game(fen);
        for (int32_t r = 0; r < rounds; ++r) checksum += evaluate();
        calls += rounds;
    }
    const double warm = seconds_since(start);

    const int32_t cold_rounds = rounds / 20 > 0 ? rounds / 20 : 1;
    int64_t cold_calls = 0;
    start = std::chrono::steady_clock::now();
    for (const char* fen : kPositions) {
        set_up_game(fen);
        for (int32_t r = 0; r < cold_rounds; ++r) {
            // Spoil the entry's key so that the probe misses.
            pawn_hash[current_record().pawn_key & (PAWN_HASH_SIZE - 1)].key ^= 1;
            checksum += evaluate();
        }
        cold_calls += cold_rounds;
    }
    const double cold = seconds_since(start);

    const int32_t game_rounds = rounds / 10 > 0 ? rounds / 10 : 1;
    set_up_game(START_POSITION_FEN);
    Move moves[kGameLength];
    for (int32_t i = 0; i < kGameLength; ++i) {
        moves[i] = game_move(kGame[i]);
        make_move(moves[i]);
    }
    for (int32_t i = kGameLength - 1; i >= 0; --i) unmake_move(moves[i]);
    int64_t game_calls = 0;
    start = std::chrono::steady_clock::now();
    for (int32_t r = 0; r < game_rounds; ++r) {
        for (int32_t i = 0; i < kGameLength; ++i) {
            make_move(moves[i]);
            checksum += evaluate();
        }
        for (int32_t i = kGameLength - 1; i >= 0; --i) unmake_move(moves[i]);
        game_calls += kGameLength;
    }
    const double game = seconds_since(start);

    std::printf("positions %d, checksum %lld\n", kPositionCount, static_cast<long long>(checksum));
    std::printf("warm pawn hash: %lld evaluations in %.3f s, %.0f per second\n", static_cast<long long>(calls), warm,
                static_cast<double>(calls) / warm);
    std::printf("cold pawn hash: %lld evaluations in %.3f s, %.0f per second\n", static_cast<long long>(cold_calls),
                cold, static_cast<double>(cold_calls) / cold);
    std::printf("along a game: %lld evaluations in %.3f s, %.0f per second (making and taking back included)\n",
                static_cast<long long>(game_calls), game, static_cast<double>(game_calls) / game);
    return 0;
}
