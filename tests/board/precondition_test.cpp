/*
 * Death tests for builds with kCheckPreconditions, plus a run of legal calls that must pass those
 * checks. Each case starts from a sound position and breaks one rule. EXPECT_DEATH then looks for
 * "precondition failed: " followed by the case's text on standard error. Some messages cover
 * several ways of breaking the same rule.
 */
#include <gtest/gtest.h>

#include <functional>

#include "board/attack.h"
#include "board/board.h"
#include "board/castling.h"
#include "board/exchange_table.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/precondition.h"
#include "support/positions.h"

namespace {

// Pairs the message expected after "precondition failed: " with a call that should trigger it.
struct BrokenPrecondition {
    const char* what;
    std::function<void()> call;
};

// Each call breaks what its function needs, from a sound position; the
// checking builds stop there, with the precondition on standard error.
TEST(Preconditions, CheckingBuildsStopAtTheFirstBroken) {
    if (!kCheckPreconditions) GTEST_SKIP() << "this build checks no preconditions";
    const char* const kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq";
    const BrokenPrecondition cases[] = {
        {"generate_captures reads the attack bytes of its own position",
         [&] {
             setup(kiwipete);
             note_attack_bytes_built();
             // The move changes the position after its attack bytes were noted, so the captures
             // would be generated from bytes of an earlier position.
             make_move(move_from(E5, sq("f7")));
             generate_captures();
         }},
        {"generate_captures reads the attack bytes of its own position",
         [&] {
             setup("4k3/8/8/8/8/8/8/4K3 w");
             note_attack_bytes_built();
             // The bytes were noted for a different position, set up before this one.
             setup(kiwipete);
             generate_captures();
         }},
        {"move lists are made at plies below MAX_PLY",
         [&] {
             setup(kiwipete);
             // MAX_PLY is one past the last ply that may hold a move list.
             search_ply = MAX_PLY;
             generate_legal_moves();
         }},
        {"move lists are made at plies below MAX_PLY",
         [&] {
             setup(kiwipete);
             search_ply = MAX_PLY;
             make_null_move();
         }},
        {"square_attacked_by takes a square of the board", [] { square_attacked_by(A1 - 1, BLACK); }},
        {"square_name takes a square of the board",
         [] {
             char text[MOVE_TEXT_SIZE];
             square_name(H8 + 1, text);
         }},
        {"make_move takes a move between squares of the board",
         [&] {
             setup(kiwipete);
             Move m = move_from(E5, sq("f7"));
             // Square 0 is off the board, so the move no longer joins two board squares.
             m.to = 0;
             make_move(m);
         }},
        {"chess960_rights_lost takes squares of the board", [] { chess960_rights_lost(E1, 0); }},
    };
    // EXPECT_DEATH matches the message as a regular expression, so a message with special
    // characters would need escaping.
    for (const BrokenPrecondition& c : cases)
        EXPECT_DEATH(c.call(), std::string("precondition failed: ") + c.what) << c.what;
}

// What the checks let pass: the bytes an evaluation left for the position,
// also after a move and its unmaking, and the lists of the last ply below
// the limit.
TEST(Preconditions, SoundCallsPass) {
    setup("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq");
    // Making and then unmaking a move returns to the noted position, so its bytes still count for
    // generate_captures.
    note_attack_bytes_built();
    const Move m = move_from(E5, sq("f7"));
    make_move(m);
    unmake_move(m);
    EXPECT_FALSE(generated(generate_captures).empty());
    search_ply = MAX_PLY - 1;
    generate_legal_moves();
    // The list made at the last allowed ply ends at move_list_start[MAX_PLY], so that array has
    // one more entry than there are plies. This position has 48 legal moves.
    EXPECT_EQ(move_list_start[MAX_PLY] - move_list_start[MAX_PLY - 1], 48);
    search_ply = 0;
}

}  // namespace
