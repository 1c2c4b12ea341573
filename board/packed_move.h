// The 32-bit code of a move that the transposition table and the search's
// threat slots keep, and the fields read back from it. 0 is no move: every
// move has a from square of at least 64.
#pragma once

#include <cstdint>

#include "board/board.h"

using PackedMove = uint32_t;

// Where each field starts: from 0-7, to 8-15, piece 16-19, captured 20-23,
// promotion 24-27, kind code 28-30, gives-check 31.
enum PackedField : int32_t {
    PACKED_FROM = 0,
    PACKED_TO = 8,
    PACKED_PIECE = 16,
    PACKED_CAPTURED = 20,
    PACKED_PROMOTION = 24,
    PACKED_KIND = 28,
    PACKED_CHECK = 31,
};

// The kind of each kind code: 1-4 the castlings in the order of the bits of
// their rights, 5 en passant; 0 and the unused 6 and 7 a normal move.
inline constexpr uint8_t kind_of_packed_code[8] = {KIND_NORMAL,    KIND_WHITE_OO,   KIND_WHITE_OOO, KIND_BLACK_OO,
                                                   KIND_BLACK_OOO, KIND_EN_PASSANT, KIND_NORMAL,    KIND_NORMAL};

PackedMove pack_move(const Move* move);
// The gives-check flag is not restored.
Move unpack_move(PackedMove packed);

constexpr int32_t packed_from(PackedMove m) { return static_cast<int32_t>(m >> PACKED_FROM & 0xFF); }
constexpr int32_t packed_to(PackedMove m) { return static_cast<int32_t>(m >> PACKED_TO & 0xFF); }
constexpr int32_t packed_piece(PackedMove m) { return static_cast<int32_t>(m >> PACKED_PIECE & 0xF); }
constexpr int32_t packed_captured(PackedMove m) { return static_cast<int32_t>(m >> PACKED_CAPTURED & 0xF); }
constexpr int32_t packed_promotion(PackedMove m) { return static_cast<int32_t>(m >> PACKED_PROMOTION & 0xF); }
constexpr int32_t packed_kind(PackedMove m) { return kind_of_packed_code[m >> PACKED_KIND & 0x7]; }
