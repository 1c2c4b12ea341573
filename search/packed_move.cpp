/*
 * Packs a move into one 32-bit word for the transposition table and back: squares in the low two
 * bytes, four bits each for piece, captured man and promotion, a three-bit kind code, and the
 * check flag in bit 31.
 */
#include "board/board.h"
#include "search/tt.h"

namespace {

// Only castlings and en passant get a code; every other kind packs as 0 and unpacks as
// KIND_NORMAL.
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

// Indexed by the three-bit code; codes 6 and 7, which kind_code_of never makes, decode as normal
// moves.
constexpr uint8_t kind_of_code[8] = {KIND_NORMAL,    KIND_WHITE_OO,   KIND_WHITE_OOO, KIND_BLACK_OO,
                                     KIND_BLACK_OOO, KIND_EN_PASSANT, KIND_NORMAL,    KIND_NORMAL};

}  // namespace

// The fields are OR-ed in unmasked: every generated move has codes that fit.
PackedMove pack_move(const Move* move) {
    return static_cast<uint32_t>(move->from) | static_cast<uint32_t>(move->to) << 8 |
           static_cast<uint32_t>(move->piece) << 16 | static_cast<uint32_t>(move->captured) << 20 |
           static_cast<uint32_t>(move->promotion) << 24 | kind_code_of(move->kind) << 28 |
           static_cast<uint32_t>(move->gives_check) << 31;
}

// Bit 31 is not read back, so gives_check stays as Move{} leaves it.
Move unpack_move(PackedMove packed) {
    Move m{};
    m.from = static_cast<uint8_t>(packed & 0xFF);
    m.to = static_cast<uint8_t>((packed >> 8) & 0xFF);
    m.piece = static_cast<uint8_t>((packed >> 16) & 0xF);
    m.captured = static_cast<uint8_t>((packed >> 20) & 0xF);
    m.promotion = static_cast<uint8_t>((packed >> 24) & 0xF);
    m.kind = kind_of_code[(packed >> 28) & 0x7];
    return m;
}
