/*
 * Tests make and unmake of real moves, null moves and packed-move keys on the global position.
 * Each case sets up a FEN and makes a move, then checks the incremental state against a fresh
 * computation with position_mismatch. After the unmake it compares a snapshot taken before the
 * move. Other cases read what a move leaves in the current record: the castling rights lost, the
 * en-passant square and the fifty-move counter, including where that counter stops.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/board.h"
#include "board/consistency.h"
#include "board/keys.h"
#include "board/make.h"
#include "board/movegen.h"
#include "board/status.h"
#include "support/position_snapshot.h"
#include "support/positions.h"

namespace {

// Everything but the order of the piece lists: an unmade capture links its
// man back behind the king.
PositionSnapshot snapshot() { return PositionSnapshot::take({.list_order = true}); }

void expect_restored(const PositionSnapshot& before, const char* what) {
    // The snapshot covers the stored state, and position_mismatch then checks that the incremental
    // data agrees with a recomputation from the board.
    EXPECT_TRUE(snapshot() == before) << what;
    EXPECT_EQ(position_mismatch(), "") << what;
}

struct MoveCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    int32_t promotion;
    int32_t ep_square;  // set before the move, for en passant
};

// Each case is a kind of move that make treats apart: quiet, capture, both castlings for each
// side, en passant for each side, promotion with and without capture, and the double step that
// sets an en-passant square.
const MoveCase kMoveCases[] = {
    {"quiet", "4k3/8/8/8/8/8/8/4K1N1 w", "g1", "f3", EMPTY, 0},
    {"capture", "4k3/8/8/3n4/8/4N3/8/4K3 w", "e3", "d5", EMPTY, 0},
    {"white O-O", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq", "e1", "g1", EMPTY, 0},
    {"white O-O-O", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq", "e1", "c1", EMPTY, 0},
    {"black O-O", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq", "e8", "g8", EMPTY, 0},
    {"black O-O-O", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq", "e8", "c8", EMPTY, 0},
    {"white en passant", "4k3/8/8/3pP3/8/8/8/4K3 w", "e5", "d6", EMPTY, D6},
    {"black en passant", "4k3/8/8/8/3pP3/8/8/4K3 b", "d4", "e3", EMPTY, E3},
    {"promotion", "4k3/P7/8/8/8/8/8/4K3 w", "a7", "a8", WHITE_QUEEN, 0},
    {"under-promotion with capture", "1r2k3/P7/8/8/8/8/8/4K3 w", "a7", "b8", WHITE_KNIGHT, 0},
    {"black promotion", "4k3/8/8/8/8/8/6p1/4K2R b", "g2", "h1", BLACK_ROOK, 0},
    {"pawn double step", "4k3/8/8/8/8/8/4P3/4K3 w", "e2", "e4", EMPTY, 0},
};

TEST(MakeMove, MakeThenUnmakeRestoresEverything) {
    for (const MoveCase& c : kMoveCases) {
        setup(c.fen);
        // Zero stands for no en-passant square. The reader never sets one, so the cases that need
        // it write it into the record.
        if (c.ep_square != 0) current_record().ep_square = static_cast<uint8_t>(c.ep_square);
        const PositionSnapshot before = snapshot();
        const Move m = move_from(sq(c.from), sq(c.to), c.promotion);
        make_move(m);
        EXPECT_EQ(position_mismatch(), "") << c.name;
        // Each move pushes one record, so the game ply grows by exactly one.
        EXPECT_EQ(game_ply, before.game + 1) << c.name;
        EXPECT_EQ(side_to_move, 1 - before.side) << c.name;
        unmake_move(m);
        expect_restored(before, c.name);
        // Make writes the move into the record it starts from, and unmake leaves it there.
        EXPECT_EQ(current_record().move_played.from, m.from) << c.name;
    }
}

TEST(MakeMove, CastlingMovesTheRook) {
    // Castling goes on counting towards the fifty-move draw.
    setup("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 7 20");
    make_move(move_from(E1, C1));
    EXPECT_EQ(board[C1], WHITE_KING);
    EXPECT_EQ(board[D1], WHITE_ROOK);
    EXPECT_EQ(board[A1], EMPTY);
    EXPECT_EQ(board[E1], EMPTY);
    // A king move drops both of White's rights, whichever side the king castled to.
    EXPECT_EQ(current_record().castling_lost, LOST_WHITE_OO | LOST_WHITE_OOO);
    // The counter is 7 from the FEN plus one, because castling is neither a pawn move nor a
    // capture.
    EXPECT_EQ(current_record().fifty_counter, 8);
}

TEST(MakeMove, CapturedManIsLinkedDirectlyBehindTheKing) {
    // Black's knight takes the rook on a1 and the move is unmade. Afterwards the list links run
    // e1, a1, h1: the restored rook sits right after the king, ahead of the knight on h1.
    setup("4k3/8/8/8/8/1n6/8/R3K2N b");
    const Move nxa1 = move_from(sq("b3"), A1);
    make_move(nxa1);
    unmake_move(nxa1);
    EXPECT_EQ(piece_list[E1][1], A1);
    EXPECT_EQ(piece_list[A1][0], E1);
    EXPECT_EQ(piece_list[A1][1], H1);
    EXPECT_EQ(position_mismatch(), "");
}

TEST(MakeMove, CastlingRightsFollowTheOriginSquare) {
    setup("r3k2r/8/8/8/8/8/8/R3K2R w KQkq");
    // Taking the rook on h8 takes black's king-side right with it.
    make_move(move_from(H1, H8));
    EXPECT_EQ(current_record().castling_lost, LOST_WHITE_OO | LOST_BLACK_OO);
    // Black's rook takes on a1. White now loses the queen-side right as well, and Black loses its
    // own queen-side right because its rook left a8.
    make_move(move_from(A8, A1));
    EXPECT_EQ(current_record().castling_lost, LOST_WHITE_OO | LOST_WHITE_OOO | LOST_BLACK_OO | LOST_BLACK_OOO);
}

// A second rook that reaches the corner where the first was taken may not
// castle: the right went with the first rook.
TEST(MakeMove, NoCastlingWithARookThatReplacedATakenOne) {
    // Black holds only the queen-side right. The bishop takes the rook on a8, the rook from a2
    // takes back on a8, and after a king move Black is to move with a rook on its corner square
    // again.
    setup("r3k3/8/8/8/8/8/r7/4K2B w q");
    make_move(move_from(H1, A8));
    make_move(move_from(A2, A8));
    make_move(move_from(E1, F1));
    for (const Move& m : generated(generate_legal_moves)) EXPECT_FALSE(is_castling(m));
}

TEST(MakeMove, EnPassantSquareAndFiftyCounter) {
    setup("4k3/4p3/8/8/8/8/4P3/4K1N1 w");
    make_move(move_from(E2, E4));
    // The double step records the square the pawn passed over, and the pawn move resets the
    // counter.
    EXPECT_EQ(current_record().ep_square, E3);
    EXPECT_EQ(current_record().fifty_counter, 0);
    make_move(move_from(E8, D8));
    EXPECT_EQ(current_record().ep_square, 0);
    EXPECT_EQ(current_record().fifty_counter, 1);
    make_move(move_from(G1, F3));
    EXPECT_EQ(current_record().fifty_counter, 2);
    // A null move counts as a reversible half-move and clears the en-passant square.
    make_null_move();
    EXPECT_EQ(current_record().fifty_counter, 3);
    EXPECT_EQ(current_record().ep_square, 0);
    // White again, after Black's null move.
    make_move(move_from(F3, G1));
    make_move(move_from(E7, E5));
    EXPECT_EQ(current_record().fifty_counter, 0);
    EXPECT_EQ(current_record().ep_square, E6);
}

// The pawn taken en passant is found from the move's squares, so a move
// from the table or a killer slot cannot take a man elsewhere when the
// record holds no en-passant square.
TEST(MakeMove, EnPassantVictimComesFromTheMove) {
    setup("4k3/8/8/3pP3/8/8/8/4K3 w");
    // The set-up leaves no en-passant square, so the capture is made even though the record does
    // not allow it.
    ASSERT_EQ(current_record().ep_square, 0);
    const uint64_t key = current_record().hash_key;
    const Move m = move_from(E5, D6);
    // move_from classes the pawn's diagonal step onto the empty d6 as en passant.
    ASSERT_EQ(m.kind, KIND_EN_PASSANT);
    make_move(m);
    EXPECT_EQ(board[D5], EMPTY);
    EXPECT_EQ(board[D6], WHITE_PAWN);
    EXPECT_EQ(position_mismatch(), "");
    unmake_move(m);
    EXPECT_EQ(board[D5], BLACK_PAWN);
    EXPECT_EQ(board[E5], WHITE_PAWN);
    EXPECT_EQ(board[D6], EMPTY);
    EXPECT_EQ(current_record().hash_key, key);
    EXPECT_EQ(position_mismatch(), "");
}

TEST(MakeMove, NullMoves) {
    setup("4k3/8/8/3pP3/8/8/8/4K3 w");
    const PositionSnapshot before = snapshot();
    make_null_move();
    // A null move flips only the side in the hash key and leaves the pawn key unchanged.
    EXPECT_EQ(current_record().hash_key, before.records.back().hash_key ^ zobrist_side);
    EXPECT_EQ(current_record().pawn_key, before.records.back().pawn_key);
    EXPECT_EQ(position_mismatch(), "");
    // The null move moves on to ply 1, and since nothing was generated at ply 0, the list of ply 1
    // starts where that of ply 0 did.
    EXPECT_EQ(move_list_start[1], move_list_start[0]);
    make_null_move();
    // Two side flips cancel, so the key is back to the one of the set-up.
    EXPECT_EQ(current_record().hash_key, before.records.back().hash_key);
    unmake_null_move();
    unmake_null_move();
    expect_restored(before, "two null moves");
    // The null move left an empty move, with no origin and no check flag, in the record it was
    // made from.
    EXPECT_EQ(current_record().move_played.from, 0);
    EXPECT_EQ(current_record().move_played.gives_check, 0);
}

TEST(MakeMove, PackedMoveKeyPushAndPop) {
    setup("4k3/8/8/8/8/8/8/4K1N1 w");
    const PositionSnapshot before = snapshot();
    const Move m = move_from(G1, F3);
    make_move(m);
    const uint64_t made_key = current_record().hash_key;
    unmake_move(m);
    // The packed form is laid out by hand: the origin in the low byte, the destination in the next
    // byte, and the piece from bit 16. The capture, promotion and kind fields stay zero for this
    // quiet move.
    const uint32_t packed = m.from | (m.to << 8) | (m.piece << 16);
    push_packed_move_key(packed);
    // The packed push advances the game ply but not the search ply, and it reaches the same key
    // that making the move did.
    EXPECT_EQ(game_ply, 1);
    EXPECT_EQ(current_record().hash_key, made_key);
    EXPECT_EQ(search_ply, 0);
    pop_packed_move_key();
    expect_restored(before, "packed move");
}

// A long game of hand-made moves: after every move the incremental state
// equals a fresh computation, and unmaking all of them restores the start.
TEST(MakeMove, LongSequenceKeepsTheIncrementalState) {
    // Both sides keep all their castling rights here, so the line below can include castling on
    // each side among its captures. move_from builds each move from its squares alone.
    setup("r3k2r/pppq1ppp/2n1bn2/3pp3/3PP3/2N1BN2/PPPQ1PPP/R3K2R w KQkq");
    const PositionSnapshot start = snapshot();
    const char* line[][2] = {{"d4", "e5"}, {"d5", "c3"}, {"b2", "c3"}, {"f6", "e4"}, {"e1", "c1"},
                             {"e8", "g8"}, {"c3", "c4"}, {"b7", "b5"}, {"c4", "b5"}, {"e4", "d2"},
                             {"c1", "d2"}, {"e6", "a2"}, {"h1", "e1"}, {"a2", "b1"}, {"d2", "e2"}};
    std::vector<Move> made;
    for (const auto& mv : line) {
        const Move m = move_from(sq(mv[0]), sq(mv[1]));
        // Each origin must hold a man, so a mistyped square stops the test before a move is made
        // from an empty square.
        ASSERT_TRUE(is_man(m.piece)) << mv[0] << mv[1];
        make_move(m);
        made.push_back(m);
        ASSERT_EQ(position_mismatch(), "") << mv[0] << mv[1];
    }
    // The moves are unmade in the reverse of the order they were made.
    for (auto it = made.rbegin(); it != made.rend(); ++it) unmake_move(*it);
    expect_restored(start, "long sequence");
}

}  // namespace

namespace {

TEST(MakeMove, FiftyCounterStopsAtItsTop) {
    setup("4k3/8/8/8/8/8/8/4K1N1 w");
    // The counter starts one below 255, the value at which the test shows it stays for real moves
    // and null moves alike. The status still reports the fifty-move draw there.
    current_record().fifty_counter = 254;
    make_move(move_from(G1, F3));
    EXPECT_EQ(current_record().fifty_counter, 255);
    make_move(move_from(E8, D8));
    EXPECT_EQ(current_record().fifty_counter, 255);
    make_null_move();
    EXPECT_EQ(current_record().fifty_counter, 255);
    EXPECT_EQ(game_status(), STATUS_FIFTY_MOVES);
}

}  // namespace
