#include <gtest/gtest.h>

#include "eval/development.h"
#include "eval/pawn_hash.h"
#include "support/eval_support.h"

namespace {

// The Chess960 build counts development faults over the whole back rank.
TEST(Development, BishopInFrontOfTheCentrePawn) {
    const PawnHashEntry& e = cold_pawn_entry("4k3/8/8/8/8/4B3/4P3/4KB2 w -");
    // f1 bishop 3 (e2 held, g2 empty), e3 bishop on the e2 pawn 5 with the f1 bishop.
    EXPECT_EQ(development(WHITE, e), -16);
}

}  // namespace
