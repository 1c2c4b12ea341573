/*
 * Packs a move into the 32-bit code that the table keeps, and reads it back. pack_move turns the
 * move kind into a 3-bit code through kind_code_of, and unpack_move maps it back through
 * kind_of_packed_code, so the two mappings must stay each other's inverse.
 */
#include "board/packed_move.h"

#include "board/board.h"

namespace {

// Codes 1 to 5 must match the entries of kind_of_packed_code; any other kind, a normal move among
// them, packs as 0.
constexpr uint32_t kind_code_of(uint8_t kind) {
    switch (kind) {
        case KIND_WHITE_OO: return 1;
        case KIND_WHITE_OOO: return 2;
        case KIND_BLACK_OO: return 3;
        case KIND_BLACK_OOO: return 4;
        case KIND_EN_PASSANT: return 5;
        default: return 0;
    }
}

}  // namespace

// The fields are OR-ed in unmasked: every generated move has codes that fit.
PackedMove pack_move(const Move* move) {
    return static_cast<uint32_t>(move->from) << PACKED_FROM | static_cast<uint32_t>(move->to) << PACKED_TO |
           static_cast<uint32_t>(move->piece) << PACKED_PIECE |
           static_cast<uint32_t>(move->captured) << PACKED_CAPTURED |
           static_cast<uint32_t>(move->promotion) << PACKED_PROMOTION | kind_code_of(move->kind) << PACKED_KIND |
           static_cast<uint32_t>(move->gives_check) << PACKED_CHECK;
}

Move unpack_move(PackedMove packed) {
    Move m{};
    m.from = static_cast<uint8_t>(packed_from(packed));
    m.to = static_cast<uint8_t>(packed_to(packed));
    m.piece = static_cast<uint8_t>(packed_piece(packed));
    m.captured = static_cast<uint8_t>(packed_captured(packed));
    m.promotion = static_cast<uint8_t>(packed_promotion(packed));
    m.kind = static_cast<uint8_t>(packed_kind(packed));
    return m;
}
