/*
 * Runs perft over a table of positions in three parameterized tests: node counts by depth; a
 * smaller walk that at every node compares each move generator with what making every pseudo-legal
 * move shows; and a round trip of every legal move through SAN, two plies deep. set_up plays the
 * case's first move when it has one. The checked walk collects faults as text, each labelled with
 * its ply and the last move, and gives up once more than five have gathered. Under kRelease043
 * depths are cut by each case's own limit.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "board/attack.h"
#include "board/board.h"
#include "board/consistency.h"
#include "board/exchange_table.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/perft.h"
#include "board/piece_values.h"
#include "board/status.h"
#include "support/positions.h"

// Node counts of the well-known perft positions, and at every node of a
// smaller walk a comparison of each generator with what making the moves of
// the pseudo-legal list shows.

namespace {

// counts[i] is the expected leaf count at depth i + 1.
struct PerftCase {
    const char* name;
    const char* fen;
    const char* first_move;  // played after the set-up (the reader takes no en-passant field)
    std::vector<uint64_t> counts;  // from depth 1 on
    int32_t checked_depth;         // depth of the walk that compares every generator
    int32_t max_depth_043;         // release 0.4.3 holds every castling right after a set-up
};

// The checked depth stays below the full depth because the checked walk makes every pseudo-legal
// move at each node.
const PerftCase kCases[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", nullptr,
     {20, 400, 8902, 197281, 4865609}, 3, 5},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq", nullptr,
     {48, 2039, 97862, 4085603}, 3, 4},
    {"position 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w -", nullptr, {14, 191, 2812, 43238, 674624}, 4, 5},
    {"position 4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq", nullptr,
     {6, 264, 9467, 422333}, 3, 4},
    {"position 4 mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ", nullptr,
     {6, 264, 9467, 422333}, 3, 4},
    {"position 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ", nullptr, {44, 1486, 62379, 2103487}, 2, 3},
    {"position 6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w -", nullptr,
     {46, 2079, 89890, 3894594}, 2, 4},
    // En passant that would expose the own king, and one that gives check.
    {"illegal en passant 1", "3k4/3p4/8/K1P4r/8/8/8/8 b -", nullptr, {18, 92, 1670, 10138, 185429, 1134888}, 4, 4},
    {"illegal en passant 2", "8/8/4k3/8/2p5/8/B2P2K1/8 w -", nullptr, {13, 102, 1266, 10276, 135655, 1015133}, 4, 6},
    {"en passant gives check", "8/8/1k6/2b5/2p5/8/3P1K2/8 w -", "d2d4", {15, 126, 1928, 13931, 206379, 1440467}, 4, 6},
    // Castling that gives check, and castling rights and their loss.
    {"short castling gives check", "5k2/8/8/8/8/8/8/4K2R w K", nullptr, {15, 66, 1198, 6399, 120330, 661072}, 4, 6},
    {"long castling gives check", "3k4/8/8/8/8/8/8/R3K3 w Q", nullptr, {16, 71, 1286, 7418, 141077, 803711}, 4, 6},
    {"castling rights", "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq", nullptr, {26, 1141, 27826, 1274206}, 3, 4},
    {"castling prevented", "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq", nullptr, {44, 1494, 50509, 1720476}, 3, 4},
    // Promotions: out of check, giving check, under-promotion giving check.
    {"promote out of check", "2K2r2/4P3/8/8/8/8/8/3k4 w -", nullptr, {11, 133, 1442, 19174, 266199, 3821001}, 4, 6},
    {"discovered check", "8/8/1P2K3/8/2n5/1q6/8/5k2 b -", nullptr, {29, 165, 5160, 31961, 1004658}, 3, 5},
    {"promote to give check", "4k3/1P6/8/8/8/8/K7/8 w -", nullptr, {9, 40, 472, 2661, 38983, 217342}, 5, 6},
    {"under-promote to give check", "8/P1k5/K7/8/8/8/8/8 w -", nullptr, {6, 27, 273, 1329, 18135, 92683}, 5, 6},
    {"self stalemate", "K1k5/8/P7/8/8/8/8/8 w -", nullptr, {2, 6, 13, 63, 382, 2217}, 6, 6},
    {"stalemate and checkmate 1", "8/k1P5/8/1K6/8/8/8/8 w -", nullptr, {10, 25, 268, 926, 10857, 43261, 567584}, 5, 7},
    {"stalemate and checkmate 2", "8/8/2k5/5q2/5n2/8/5K2/8 b -", nullptr, {37, 183, 6559, 23527}, 3, 4},
};

// gtest finds this PrintTo by argument lookup, so a failing parameter prints as its name instead
// of raw bytes.
void PrintTo(const PerftCase& c, std::ostream* out) { *out << c.name; }

void set_up(const PerftCase& c) {
    setup(c.fen);
    if (c.first_move != nullptr) play(c.first_move);
}

// For example, under kRelease043 "position 5" stops at depth 3 of its 4 counts, and "position 6"
// at 4 of 4.
int32_t max_depth(const PerftCase& c) {
    const int32_t depth = static_cast<int32_t>(c.counts.size());
    return kRelease043 ? std::min(depth, c.max_depth_043) : depth;
}

// Gives the leaf count below each root move, printed only on a wrong total, so the branch that
// went wrong can be found.
std::string divide(int32_t depth) {
    std::ostringstream out;
    generate_legal_moves();
    // The list of the current ply runs from its own start to the start of the next ply.
    const std::vector<Move> moves(move_list_start[search_ply], move_list_start[search_ply + 1]);
    for (const Move& m : moves) {
        char text[MOVE_TEXT_SIZE];
        make_move(m);
        out << move_to_string(m, text) << ": " << perft_bulk(depth - 1) << "\n";
        unmake_move(m);
    }
    return out.str();
}

std::string describe(const Move& m) {
    char text[MOVE_TEXT_SIZE];
    std::ostringstream out;
    out << move_to_string(m, text) << "(piece " << int{m.piece} << " captured " << int{m.captured} << " kind "
        << int{m.kind} << " check " << int{m.gives_check} << ")";
    return out.str();
}

std::string describe(const std::vector<Move>& moves) {
    std::string text;
    for (const Move& m : moves) text += describe(m) + " ";
    return text;
}

// with_flag decides whether the gives-check flag is compared. The capture list is compared without
// it unless kRelease043 holds.
bool same_move(const Move& a, const Move& b, bool with_flag) {
    return a.from == b.from && a.to == b.to && a.piece == b.piece && a.captured == b.captured &&
           a.promotion == b.promotion && a.kind == b.kind && (!with_flag || a.gives_check == b.gives_check);
}

bool same_list(const std::vector<Move>& a, const std::vector<Move>& b, bool with_flag) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same_move(a[i], b[i], with_flag)) return false;
    return true;
}

// Attack bytes as an evaluation leaves them, so that the capture filter
// meets varied values.
void fill_attack_bytes() {
    std::memset(white_attacks, 0, sizeof white_attacks);
    std::memset(black_attacks, 0, sizeof black_attacks);
    constexpr uint8_t kind_bits[7] = {0, ATTACK_PAWN, ATTACK_MINOR, ATTACK_MINOR, ATTACK_ROOK, ATTACK_QUEEN, ATTACK_KING};
    for (int32_t side = 0; side < 2; ++side) {
        uint8_t* bytes = side == WHITE ? white_attacks : black_attacks;
        auto mark = [&](int32_t t, int32_t kind) {
            if (!is_playing_square(t)) return;
            // The low bits count the attackers, capped at 7, and kind bits are ORed in so a square
            // keeps every kind that reaches it. For example, a square hit by a pawn and a rook
            // ends with a count of 2 and both kind bits.
            const int32_t count = std::min(7, (bytes[t] & ATTACK_COUNT_MASK) + 1);
            bytes[t] = static_cast<uint8_t>((bytes[t] & ~ATTACK_COUNT_MASK) | count | kind_bits[kind]);
        };
        // A side's list starts at piece_list[side][1] and follows the next links until LIST_END.
        for (int32_t s = piece_list[side][1]; s != LIST_END; s = piece_list[s][1]) {
            const PieceKind kind = kind_of(board[s]);
            // Ranks here are 16 squares apart, so a pawn attacks one rank forward and one file to
            // each side.
            const int32_t up = side == WHITE ? 16 : -16;
            switch (kind) {
                case PAWN:
                    mark(s + up + 1, kind);
                    mark(s + up - 1, kind);
                    break;
                case KNIGHT:
                    for (int32_t d : knight_dirs) mark(s + d, kind);
                    break;
                case KING:
                    for (int32_t d : king_dirs) mark(s + d, kind);
                    break;
                default: {
                    const std::span<const int32_t> dirs =
                        kind == BISHOP ? bishop_dirs : kind == ROOK ? rook_dirs : queen_dirs;
                    for (int32_t d : dirs) {
                        int32_t t = s + d;
                        // A slider marks each empty square and then the first square that is not
                        // empty: a man of either side, or the frame, which mark skips.
                        for (; board[t] == EMPTY; t += d) mark(t, kind);
                        mark(t, kind);
                    }
                }
            }
        }
    }
    note_attack_bytes_built();
}

// Holds what making a move showed, to be compared with the generators' lists and flags.
struct MadeMove {
    Move move;
    bool legal;
    bool gives_check;
    bool discovers_check;  // the check comes from another man than the one moved
};

MadeMove make_and_look(const Move& m, std::vector<std::string>& faults) {
    MadeMove r{m, false, false, false};
    make_move(m);
    // make_move has flipped the side to move, so the mover is now the other side.
    const int32_t mover = 1 - side_to_move;
    // A pseudo-legal move is illegal exactly when it leaves the mover's own king attacked.
    r.legal = in_check(mover) == 0;
    // A frame code on the destination blocks lines but attacks nothing.
    const uint8_t arrived = board[m.to];
    board[m.to] = OFF_BOARD;
    // With the moved man masked out, any check that remains must come from another man.
    r.discovers_check = in_check(side_to_move) != 0;
    board[m.to] = arrived;
    // A king beside the enemy king is no check, only an illegal move.
    r.gives_check = kind_of(m.piece) == KING ? r.discovers_check : in_check(side_to_move) != 0;
    // The legal moves lead to the nodes of the walk; their state is compared.
    if (r.legal) {
        const std::string mismatch = position_mismatch();
        if (!mismatch.empty()) faults.push_back("after " + describe(m) + ": " + mismatch);
    }
    unmake_move(m);
    return r;
}

// Compares every generator with the pseudo-legal list of the position.
void check_generators(std::vector<std::string>& faults) {
    // Taken before the moves are tried, because evasions are generated and compared only when the
    // side to move stands in check.
    const bool checked = in_check(side_to_move) != 0;
    fill_attack_bytes();
    const std::vector<Move> pseudo = generated(generate_moves);
    std::vector<MadeMove> made;
    for (const Move& m : pseudo) {
        made.push_back(make_and_look(m, faults));
        const MadeMove& r = made.back();
        if ((m.gives_check != 0) != r.gives_check) faults.push_back("flag of " + describe(m));
        // move_gives_check is compared only for normal moves that do not promote.
        if (m.kind == KIND_NORMAL && m.promotion == EMPTY && (move_gives_check(&m) != 0) != r.gives_check)
            faults.push_back("move_gives_check of " + describe(m));
    }

    std::vector<Move> legal;
    std::vector<Move> en_passant;
    std::vector<Move> evasions;
    std::vector<Move> captures;
    std::vector<Move> checks;
    for (const MadeMove& r : made) {
        const Move& m = r.move;
        if (r.legal) {
            (m.kind == KIND_EN_PASSANT ? en_passant : legal).push_back(m);
            evasions.push_back(m);
        }
        const bool queen_or_none = m.promotion == EMPTY || kind_of(m.promotion) == QUEEN;
        // Only normal moves that capture or promote to a queen go into the expected captures. A
        // capture by a pawn, a capture of a man worth at least the mover, or one whose
        // exchange-table entry under the attack bytes is non-zero is kept. Under kRelease043 a
        // checking capture is kept as well.
        if (m.kind == KIND_NORMAL && queen_or_none && (m.captured != EMPTY || m.promotion != EMPTY)) {
            const bool pawn = kind_of(m.piece) == PAWN;
            const bool kept = pawn || piece_value[m.captured] >= piece_value[m.piece] ||
                              (kRelease043 && r.gives_check) ||
                              exchange_table[m.captured][white_attacks[m.to]][black_attacks[m.to]] != 0;
            if (kept) captures.push_back(m);
        }
        // Expected checks are quiet normal moves. A queen promotion counts only by a discovered
        // check, since its own flag is tested in the promotion cases; a plain move counts by any
        // check.
        if (m.kind == KIND_NORMAL && m.captured == EMPTY && queen_or_none &&
            (m.promotion == EMPTY ? r.gives_check : r.discovers_check))
            checks.push_back(m);
    }
    // The legal list takes its en-passant captures in the other order.
    legal.insert(legal.end(), en_passant.rbegin(), en_passant.rend());

    const std::vector<Move> legal_list = generated(generate_legal_moves);
    if (!same_list(legal_list, legal, true))
        faults.push_back("legal moves " + describe(legal_list) + "expected " + describe(legal));
    const std::vector<Move> capture_list = generated(generate_captures);
    // Outside kRelease043 the capture generator does not flag checks, so the flag is compared only
    // under it.
    if (!same_list(capture_list, captures, kRelease043))
        faults.push_back("captures " + describe(capture_list) + "expected " + describe(captures));
    const std::vector<Move> check_list = generated(generate_checks);
    if (!same_list(check_list, checks, true))
        faults.push_back("checks " + describe(check_list) + "expected " + describe(checks));
    if (checked) {
        const std::vector<Move> evasion_list = generated(generate_evasions);
        if (!same_list(evasion_list, evasions, true))
            faults.push_back("evasions " + describe(evasion_list) + "expected " + describe(evasions));
    }
}

uint64_t checked_perft(int32_t depth, std::vector<std::string>& faults) {
    const size_t before = faults.size();
    check_generators(faults);
    if (faults.size() > before) {
        char fen_hint[MOVE_TEXT_SIZE];
        // The newest fault is labelled with this node; at ply 0 there is no move of the walk to
        // name.
        faults.back() += " at ply " + std::to_string(search_ply) + " after " +
                         (search_ply > 0 ? move_to_string(position_stack[game_ply - 1].move_played, fen_hint) : "-");
    }
    // Once more than five faults have gathered, the walk stops and returns 0 for everything below
    // this node.
    if (faults.size() > 5) return 0;
    const std::vector<Move> moves = generated(generate_legal_moves);
    // At depth 1 the length of the legal list is the leaf count, so the moves need not be made.
    if (depth == 1) return moves.size();
    uint64_t leaves = 0;
    for (const Move& m : moves) {
        make_move(m);
        leaves += checked_perft(depth - 1, faults);
        unmake_move(m);
    }
    return leaves;
}

// One test per position, so that the positions run side by side.
class Perft : public testing::TestWithParam<PerftCase> {};

// gtest allows only letters, digits and underscores in test names, so "position 4 mirrored"
// becomes "position_4_mirrored".
std::string case_name(const testing::TestParamInfo<PerftCase>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

TEST_P(Perft, NodeCounts) {
    const PerftCase& c = GetParam();
    for (int32_t depth = 1; depth <= max_depth(c); ++depth) {
        // Each depth starts from a fresh set-up, so a failed depth leaves no state behind for the
        // next.
        set_up(c);
        const uint64_t leaves = perft_bulk(depth);
        EXPECT_EQ(leaves, c.counts[depth - 1]) << c.name << " depth " << depth << "\n" << divide(depth);
        // Deeper depths are skipped after the first wrong count, since each one would print
        // another long divide.
        if (leaves != c.counts[depth - 1]) break;
    }
}

TEST_P(Perft, EveryGeneratorAgreesWithTheMovesMadeAtEveryNode) {
    const PerftCase& c = GetParam();
    set_up(c);
    const int32_t depth = std::min(c.checked_depth, max_depth(c));
    std::vector<std::string> faults;
    const uint64_t leaves = checked_perft(depth, faults);
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << c.name << ":\n" << all;
    // The count is checked only after a full walk, because a walk cut short by faults returns 0
    // below.
    if (faults.empty()) {
        EXPECT_EQ(leaves, c.counts[depth - 1]) << c.name;
    }
}

// Every legal move written in SAN is read back as the same move.
void round_trip_san(int32_t depth, std::vector<std::string>& faults) {
    const std::vector<Move> moves = generated(generate_legal_moves);
    for (const Move& m : moves) {
        char text[MOVE_TEXT_SIZE];
        move_to_san(m, text);
        const int32_t ply = game_ply;
        // play_san_move returns 1 when it read and made a move. Otherwise the loop goes on without
        // an unmake.
        if (play_san_move(text) != 1) {
            faults.push_back(std::string("not read back: ") + text + " for " + describe(m));
            continue;
        }
        // The made move sits in the record at the ply from before the move, where make writes it.
        const Move played = position_stack[ply].move_played;
        if (!same_move(played, m, true)) faults.push_back(std::string(text) + " read as " + describe(played));
        if (depth > 1) round_trip_san(depth - 1, faults);
        unmake_move(played);
    }
}

TEST_P(Perft, SanOfEveryMoveReadsBackAsTheSameMove) {
    const PerftCase& c = GetParam();
    set_up(c);
    std::vector<std::string> faults;
    round_trip_san(2, faults);
    EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults.front());
}

// Each case becomes a test of its own, named through case_name.
INSTANTIATE_TEST_SUITE_P(Positions, Perft, testing::ValuesIn(kCases), case_name);

}  // namespace
