/*
 * Checks the 32-bit layout of a packed move. The from and to squares take the two low bytes;
 * piece, captured man and promotion take 4-bit fields from bit 16; the kind is a code from bit 28,
 * and the check flag is the top bit. Unpacking gives back every field except the check flag. The
 * field readers agree with unpacking, and the codes 6 and 7 unpack as a normal move.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "board/board.h"
#include "board/packed_move.h"

namespace {

TEST(PackedMove, FieldsAndKindCodes) {
    Move m{E7, E8, WHITE_PAWN, BLACK_ROOK, WHITE_QUEEN, KIND_NORMAL, 1, 0};
    const PackedMove p = pack_move(&m);
    EXPECT_EQ(p, static_cast<uint32_t>(E7 | E8 << 8 | WHITE_PAWN << 16 | BLACK_ROOK << 20 | WHITE_QUEEN << 24) |
                     1u << 31);
    const Move back = unpack_move(p);
    EXPECT_EQ(back.from, E7);
    EXPECT_EQ(back.to, E8);
    EXPECT_EQ(back.piece, WHITE_PAWN);
    EXPECT_EQ(back.captured, BLACK_ROOK);
    EXPECT_EQ(back.promotion, WHITE_QUEEN);
    EXPECT_EQ(back.gives_check, 0);  // not restored
    // The fields read one by one, as the key of a packed move reads them.
    EXPECT_EQ(packed_from(p), E7);
    EXPECT_EQ(packed_to(p), E8);
    EXPECT_EQ(packed_piece(p), WHITE_PAWN);
    EXPECT_EQ(packed_captured(p), BLACK_ROOK);
    EXPECT_EQ(packed_promotion(p), WHITE_QUEEN);
    EXPECT_EQ(packed_kind(p), KIND_NORMAL);

    const struct {
        uint8_t kind;
        uint32_t code;
    } kinds[] = {{KIND_NORMAL, 0}, {KIND_WHITE_OO, 1}, {KIND_WHITE_OOO, 2}, {KIND_BLACK_OO, 3},
                 {KIND_BLACK_OOO, 4}, {KIND_EN_PASSANT, 5}, {3, 0}};
    for (const auto& k : kinds) {
        Move c{E8, C8, BLACK_KING, EMPTY, EMPTY, k.kind, 0, 0};
        EXPECT_EQ(pack_move(&c) >> 28, k.code) << int(k.kind);
        // The kind value 3 packs to code 0, the normal code, so it cannot come back on unpacking;
        // only the other kinds are round-tripped.
        if (k.kind != 3) {
            EXPECT_EQ(unpack_move(pack_move(&c)).kind, k.kind);
            EXPECT_EQ(packed_kind(pack_move(&c)), k.kind);
        }
    }
    EXPECT_EQ(unpack_move(6u << 28 | E2 | E4 << 8).kind, KIND_NORMAL);
    EXPECT_EQ(unpack_move(7u << 28 | E2 | E4 << 8).kind, KIND_NORMAL);
}

}  // namespace
