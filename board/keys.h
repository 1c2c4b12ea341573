// The engine's random numbers and the Zobrist keys of positions and pawns.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/packed_move.h"

inline constexpr uint32_t rng_seed_table[55] = {
    0x5414D5F4, 0xB3935330, 0xD0773E27, 0xAC62A182, 0x5DB20C92, 0xC1E618AC, 0xD003926A,
    0x171FA3B3, 0x9AD12101, 0x762172C1, 0xBC5D9DC3, 0x07B72A70, 0x6E5AC890, 0xF7BE54D1,
    0x0D6332FA, 0x56BA8FBE, 0xEBA585EC, 0x571421C5, 0x96B3C079, 0x12EB9B92, 0xC07C0978,
    0x0700C5BD, 0x31A43513, 0x74EBA4AA, 0x4EC55DB5, 0x2C91C2E9, 0x208771F6, 0x304EE204,
    0x1E004673, 0xF3AC22F9, 0xA8561FEB, 0xDED13435, 0xD03E7513, 0xDAE66BC2, 0x01C20BE1,
    0x46638997, 0xFB26CE62, 0x01F87FC3, 0xC0016099, 0x44429270, 0xB04F4481, 0xF31B8AD7,
    0x86DD7A46, 0x03E72091, 0x96A22589, 0x74DCB7D4, 0x12D0FC03, 0x474A16E8, 0x2FF5717C,
    0x54BDED92, 0x783A9487, 0xE767978C, 0x3052D5CD, 0x16ECA191, 0x8EAF6D15,
};

struct RandomState {
    uint32_t words[55];
    int32_t read_index;
    int32_t write_index;
    bool loaded;
};

inline RandomState rng_state;
inline uint64_t zobrist_side;
// Row 0 (no man) and rows 13-15 stay zero, so that a capture of nothing
// changes no key and a 4-bit piece field of a packed move can index it.
inline uint64_t zobrist_piece[16][256];
inline uint32_t zobrist_pawn[2][256];
// The pawn keys by piece code, zero for every code but the two pawns, so
// that the pawn key follows a move the way the full key does.
inline uint32_t zobrist_pawn_by_code[16][256];

uint32_t random32();
uint64_t random64();
void init_zobrist();
uint64_t compute_hash_key();
uint32_t compute_pawn_key();
// The key after a move, made or not; a packed move from square 0 stands
// for the null move. Making a move keeps its keys itself (make_steps.h).
uint64_t update_key_for_packed_move(uint64_t key, PackedMove packed);

// The key change of the men of a move, a castling's rook and a pawn taken
// en passant apart: the man leaves its origin, it or its promotion reaches
// the destination, and a man taken there leaves the board. Every move makes
// one, so the table walk is worked out in place.
template <typename Key>
inline Key move_men_keys(const Key (&table)[16][256], Key key, Square from, Square to, int32_t piece,
                         int32_t captured, int32_t promotion) {
    return key ^ table[piece & 15][from] ^ table[(promotion != EMPTY ? promotion : piece) & 15][to] ^
           table[captured & 15][to];
}
