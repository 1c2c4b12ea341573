/*
 * Checks the Zobrist keys: the first draws of the random generator, the side key and the
 * start-position keys, the incremental hash and pawn keys after each kind of move, and which
 * changes leave the keys alone. Tests that move the global generator state save it and put it
 * back. The other tests work on the shared global position, so each one begins with setup. The key
 * a packed move gives is computed from the key before the move and compared with the key the board
 * gives after the move is made.
 */
#include <gtest/gtest.h>

#include "board/board.h"
#include "board/keys.h"
#include "board/make.h"
#include "search/tt.h"
#include "support/positions.h"

namespace {

// A fresh generator, as the first draws of a run see it.
RandomState fresh_generator() { return RandomState{}; }

TEST(Keys, FirstDrawsOfTheGenerator) {
    const RandomState saved = rng_state;
    // The expected draws hold only for a default-constructed state. The saved state is restored
    // afterwards so that later draws in the run are not shifted by this test.
    rng_state = fresh_generator();
    EXPECT_EQ(random32(), 0x039B11BFu);
    EXPECT_EQ(random32(), 0x4890D6A4u);
    EXPECT_EQ(random32(), 0x37539B8Au);
    rng_state = saved;
}

TEST(Keys, ZobristSideAndStartPositionKeys) {
    // The expected side key has the first two expected draws of the generator test as its halves:
    // the first draw is the low half and the second the high half.
    EXPECT_EQ(zobrist_side, 0x4890D6A4039B11BFull);
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    EXPECT_EQ(current_record().hash_key, 0x2B9324E10DBE52CDull);
    EXPECT_EQ(current_record().hash_key >> 32, 0x2B9324E1ull);
    EXPECT_EQ(current_record().pawn_key, 0xA2DFB4C5u);
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq");
    // Only the side to move differs between the two set-ups, so the hash keys differ by exactly
    // the side key, while the pawn key leaves the side out.
    EXPECT_EQ(current_record().hash_key, 0x2B9324E10DBE52CDull ^ zobrist_side);
    EXPECT_EQ(current_record().pawn_key, 0xA2DFB4C5u);
}

TEST(Keys, NullMovesChangeOnlyTheSideKey) {
    // A zero from-square field marks a null move whatever the upper bits hold, so the key only
    // flips the side.
    EXPECT_EQ(update_key_for_packed_move(0x1234, 0), 0x1234 ^ zobrist_side);
    EXPECT_EQ(update_key_for_packed_move(0x1234, 0xFFFFFF00u), 0x1234 ^ zobrist_side);
}

struct KeyCase {
    const char* fen;
    const char* from;
    const char* to;
    int32_t promotion;
};

// After every kind of move the incremental keys, also through the packed
// form, equal the keys computed from the board.
TEST(Keys, IncrementalKeysEqualFreshOnes) {
    const KeyCase cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq", "e1", "g1", EMPTY},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq", "e1", "c1", EMPTY},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq", "e8", "g8", EMPTY},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq", "e8", "c8", EMPTY},
        {"3nk3/4P3/8/8/8/8/8/4K3 w", "e7", "d8", WHITE_QUEEN},
        {"4k3/8/8/8/8/8/1p6/R3K3 b", "b2", "a1", BLACK_KNIGHT},
        {"4k3/8/8/8/8/8/1p6/4K3 b", "b2", "b1", BLACK_ROOK},
        {"4k3/8/8/3pP3/8/8/8/4K3 w", "e5", "d6", EMPTY},
        {"4k3/8/8/8/3pP3/8/8/4K3 b", "d4", "e3", EMPTY},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w", "e4", "d5", EMPTY},
        {"4k3/8/8/3n4/4N3/8/8/4K3 w", "e4", "d6", EMPTY},
    };
    for (const KeyCase& c : cases) {
        setup(c.fen);
        Move m = move_from(sq(c.from), sq(c.to), c.promotion);
        // The FEN reader takes no en-passant field, so the target square is written into the
        // record by hand before the capture is keyed and made.
        if (m.kind == KIND_EN_PASSANT) current_record().ep_square = m.to;
        // The packed key must be taken from the record before make_move replaces it with the
        // record after the move.
        const uint64_t packed_key = update_key_for_packed_move(current_record().hash_key, pack_move(&m));
        make_move(m);
        EXPECT_EQ(current_record().hash_key, compute_hash_key()) << c.fen << " " << c.from << c.to;
        EXPECT_EQ(current_record().pawn_key, compute_pawn_key()) << c.fen << " " << c.from << c.to;
        EXPECT_EQ(packed_key, compute_hash_key()) << c.fen << " " << c.from << c.to;
        unmake_move(m);
    }
}

TEST(Keys, PawnKeyChangesOnlyWhenPawnsDo) {
    setup("4k3/8/3p1n2/8/4N3/8/8/4K3 w");
    const uint32_t before = current_record().pawn_key;
    const struct {
        const char* to;
        bool pawns_change;
    } cases[] = {{"d6", true}, {"f6", false}, {"c3", false}};
    for (const auto& c : cases) {
        // The knight on e4 makes each move: a capture of the d6 pawn, a capture of the f6 knight,
        // and a quiet move. Only the first removes a pawn, so only it may change the pawn key.
        const Move m = move_from(E4, sq(c.to));
        make_move(m);
        EXPECT_EQ(current_record().pawn_key != before, c.pawns_change) << "e4" << c.to;
        unmake_move(m);
    }
}

TEST(Keys, KeysIgnoreCastlingRightsAndMoveOrder) {
    setup("r3k2r/8/8/8/8/8/8/R3K2R w KQkq");
    const uint64_t with_rights = current_record().hash_key;
    // The same placement with and without castling rights gives the same key, because the rights
    // are not hashed.
    setup("r3k2r/8/8/8/8/8/8/R3K2R w -");
    EXPECT_EQ(current_record().hash_key, with_rights);

    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    make_move(move_from(G1, F3));
    make_move(move_from(G8, F6));
    make_move(move_from(B1, C3));
    // The same three moves in another order reach the same position. XOR updates do not depend on
    // order, so the keys must match.
    const uint64_t first = current_record().hash_key;
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    make_move(move_from(B1, C3));
    make_move(move_from(G8, F6));
    make_move(move_from(G1, F3));
    EXPECT_EQ(current_record().hash_key, first);
}

}  // namespace
