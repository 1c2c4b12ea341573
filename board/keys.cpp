/*
 * Draws the engine's pseudo-random numbers from a fixed seed table and turns them into Zobrist
 * keys. It also computes the full and pawn keys of the board from scratch, and works out the key
 * after a packed move without making the move. init_zobrist must run before any key is computed or
 * updated, and because the generator always starts from the same table, the keys are the same in
 * every run.
 */
#include "board/board.h"
#include "board/castling.h"
#include "board/keys.h"
#include "board/make_steps.h"
#include "board/packed_move.h"

uint32_t random32() {
    RandomState& g = rng_state;
    if (!g.loaded) {
        for (int32_t i = 0; i < 55; ++i) g.words[i] = rng_seed_table[i];
        g.read_index = 23;
        g.write_index = 54;
        g.loaded = true;
    }
    // Both indices step down together and wrap from 0 to 54, so they stay 31 places apart; the sum
    // wraps modulo 2^32 and replaces the word at the write index.
    const uint32_t r = g.words[g.read_index] + g.words[g.write_index];
    g.words[g.write_index] = r;
    if (--g.read_index < 0) g.read_index = 54;
    if (--g.write_index < 0) g.write_index = 54;
    return r;
}

uint64_t random64() {
    // The low half is drawn first; swapping the two draws would change every key.
    const uint64_t low = random32();
    const uint64_t high = random32();
    return (high << 32) | low;
}

// The draw order is part of the book file format: books store positions by
// these keys.
void init_zobrist() {
    zobrist_side = random64();
    for (int32_t code = WHITE_PAWN; code <= BLACK_KING; ++code)
        for (int32_t s = 0; s < 256; ++s) zobrist_piece[code][s] = random64();
    for (Colour colour = WHITE; colour <= BLACK; ++colour)
        for (int32_t s = 0; s < 256; ++s) zobrist_pawn[colour][s] = random32();
    for (int32_t s = 0; s < 256; ++s) {
        zobrist_pawn_by_code[WHITE_PAWN][s] = zobrist_pawn[WHITE][s];
        zobrist_pawn_by_code[BLACK_PAWN][s] = zobrist_pawn[BLACK][s];
    }
}

uint64_t compute_hash_key() {
    uint64_t key = 0;
    for (int32_t s = A1; s <= H8; ++s)
        if (is_man(board[s])) key ^= zobrist_piece[board[s]][s];
    if (side_to_move == BLACK) key ^= zobrist_side;
    return key;
}

uint32_t compute_pawn_key() {
    uint32_t key = 0;
    for (int32_t s = A1; s <= H8; ++s) {
        if (board[s] == WHITE_PAWN) key ^= zobrist_pawn[WHITE][s];
        if (board[s] == BLACK_PAWN) key ^= zobrist_pawn[BLACK][s];
    }
    return key;
}

namespace {

// Castling kinds only (1, 2, 4, 8): a rook that does not move leaves the key
// as it was.
uint64_t castling_rook_keys(uint64_t key, int32_t kind) {
    return key ^ make_steps::castling_rook_keys(castling_of(kind));
}

}  // namespace

uint64_t update_key_for_packed_move(uint64_t key, PackedMove packed) {
    const int32_t from = packed_from(packed);
    if (from == 0) return key ^ zobrist_side;
    const int32_t to = packed_to(packed);
    key = move_men_keys(zobrist_piece, key, from, to, packed_piece(packed), packed_captured(packed),
                        packed_promotion(packed));
    const int32_t kind = packed_kind(packed);
    // Every kind other than normal and en passant is a castling, which also moves its rook.
    if (kind != KIND_NORMAL && kind != KIND_EN_PASSANT) key = castling_rook_keys(key, kind);
    if (kind == KIND_EN_PASSANT) {
        // The taken pawn does not stand on the destination: move its key behind it.
        if ((to >> 4) == 9)
            key ^= zobrist_piece[BLACK_PAWN][to] ^ zobrist_piece[BLACK_PAWN][to - 16];
        else
            key ^= zobrist_piece[WHITE_PAWN][to] ^ zobrist_piece[WHITE_PAWN][(to + 16) & 255];
    }
    return key ^ zobrist_side;
}
