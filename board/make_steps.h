// The steps of making and unmaking a move that every build shares; only the
// castling squares and the rule for lost castling rights differ by build
// (board/castling.h).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "board/board.h"
#include "board/castling.h"
#include "board/keys.h"
#include "board/piece_values.h"
#include "board/square_tables.h"

namespace make_steps {

// The man keeps its place in its list; only the square that names it changes.
// Its next link is read after a store that might change it, so that the
// compiler keeps the two reads apart: merged into one 16-bit load, they would
// often read two recent byte stores, which the processor cannot forward.
inline void relink_moved_man(Square from, Square to) {
    const uint8_t previous = piece_list[from][0];
    piece_list[to][0] = previous;
    piece_list[previous][1] = static_cast<uint8_t>(to);
    const uint8_t next = piece_list[from][1];
    piece_list[to][1] = next;
    piece_list[next][0] = static_cast<uint8_t>(to);
}

inline void unlink_man(Square square) {
    const uint8_t previous = piece_list[square][0];
    const uint8_t next = piece_list[square][1];
    piece_list[previous][1] = next;
    piece_list[next][0] = previous;
}

// A man given back by an unmade capture goes directly behind its king; a
// king taken by a pseudo-legal move goes back to the head of its list. The
// man's code comes from the move rather than from the board square just
// written.
inline void relink_taken_man(Square square, int32_t code, Colour side) {
    const int32_t anchor = kind_of(code) == KING ? side : piece_list[side][1];
    const int32_t after = piece_list[anchor][1];
    piece_list[square][0] = static_cast<uint8_t>(anchor);
    piece_list[square][1] = static_cast<uint8_t>(after);
    piece_list[after][0] = static_cast<uint8_t>(square);
    piece_list[anchor][1] = static_cast<uint8_t>(square);
}

// Moves the castling king and rook in the lists, each keeping its place, so
// that taking the castling back restores the lists exactly. A destination
// may be the other man's origin: the rook is taken out first and put back
// under its new square once the king has moved.
inline void relink_castling_men(Square king_from, Square king_to, Square rook_from, Square rook_to) {
    const int32_t before = piece_list[rook_from][0];
    const int32_t after = piece_list[rook_from][1];
    unlink_man(rook_from);
    relink_moved_man(king_from, king_to);
    const int32_t previous = before == king_from ? king_to : before;
    piece_list[rook_to][0] = static_cast<uint8_t>(previous);
    piece_list[rook_to][1] = static_cast<uint8_t>(after);
    piece_list[previous][1] = static_cast<uint8_t>(rook_to);
    piece_list[after][0] = static_cast<uint8_t>(rook_to);
}

// The pawn and man counts of a record as one word, pawns[0], pawns[1],
// men[0], men[1] from the low byte up, swapped to the new side to move and
// written with one load and one store. No count a move takes one from can be
// 0, so the word's subtractions never borrow from the next count.
static_assert(std::endian::native == std::endian::little &&
                  offsetof(PositionRecord, men) == offsetof(PositionRecord, pawns) + 2,
              "the counts lie side by side, the first in the low byte");
inline uint32_t counts_of(const PositionRecord& r) {
    uint32_t counts;
    std::memcpy(&counts, r.pawns, sizeof counts);
    return counts;
}
inline void put_counts(PositionRecord& r, uint32_t counts) { std::memcpy(r.pawns, &counts, sizeof counts); }
// Both pairs swapped: the byte reversal swaps the bytes of each pair and the
// pairs themselves, and the half turn puts the pairs back in place.
constexpr uint32_t counts_swapped(uint32_t counts) {
    const uint32_t reversed = counts << 24 | (counts & 0xFF00u) << 8 | (counts >> 8 & 0xFF00u) | counts >> 24;
    return std::rotr(reversed, 16);
}

// A side-relative pair of sums (material, square tables) as one word, index
// 0 in the low half, swapped by a half turn; a change added to the high half
// alone cannot carry into the low one.
inline uint64_t pair_of(const int32_t (&pair)[2]) {
    uint64_t word;
    std::memcpy(&word, pair, sizeof word);
    return word;
}
inline void put_pair(int32_t (&pair)[2], uint64_t word) { std::memcpy(pair, &word, sizeof word); }
constexpr uint64_t swapped(uint64_t pair) { return std::rotr(pair, 32); }

// What a move or a null move takes over from the record before it, with the
// side-relative pairs swapped to the new side to move.
inline void carry_record_over(const PositionRecord& old_record, PositionRecord& r) {
    r.fifty_counter = next_fifty_counter(old_record.fifty_counter);
    r.castling_lost = old_record.castling_lost;
    put_pair(r.material, swapped(pair_of(old_record.material)));
    put_counts(r, counts_swapped(counts_of(old_record)));
    put_pair(r.pst_sum, swapped(pair_of(old_record.pst_sum)));
}

inline uint64_t castling_rook_keys(const Castling& c) {
    return zobrist_piece[c.rook][c.rook_from] ^ zobrist_piece[c.rook][c.rook_to];
}

// Emptying both origins before filling both destinations leaves the right
// man on a square that is one man's origin and the other's destination.
// The king's share of the key change is that of any move.
inline void make_castling(const Castling& c, PositionRecord& r) {
    r.hash_key ^= castling_rook_keys(c);
    r.pst_sum[1] += pst[c.king][c.king_to] - pst[c.king][c.king_from] + pst[c.rook][c.rook_to] -
                    pst[c.rook][c.rook_from];
    relink_castling_men(c.king_from, c.king_to, c.rook_from, c.rook_to);
    board[c.rook_from] = EMPTY;
    board[c.king_from] = EMPTY;
    board[c.king_to] = static_cast<uint8_t>(c.king);
    board[c.rook_to] = static_cast<uint8_t>(c.rook);
    // Castling is neither a capture nor a pawn move: the fifty-move count
    // goes on.
    r.castling_lost |= c.side_rights;
}

// The pawn taken en passant stands beside the capturing pawn's origin, on
// the file of its destination; the move's own squares tell, whatever a
// record's en-passant square holds.
inline int32_t en_passant_victim_square(const Move& m) { return square_of(file_of(m.to), rank_of(m.from)); }

// The keys follow the taken pawn to its own square.
inline void make_en_passant(const Move& m, PositionRecord& r) {
    const int32_t victim = en_passant_victim_square(m);
    r.hash_key ^= zobrist_piece[m.captured][m.to] ^ zobrist_piece[m.captured][victim];
    r.pawn_key ^= zobrist_pawn_by_code[m.captured][m.to] ^ zobrist_pawn_by_code[m.captured][victim];
    r.pst_sum[1] += pst[m.piece][m.to] - pst[m.piece][m.from];
    r.pst_sum[0] -= pst[m.captured][victim];
    r.fifty_counter = 0;
    r.pawns[0] -= 1;
    r.material[0] -= piece_value[m.captured];
    r.men[0] -= 1;
    unlink_man(victim);
    relink_moved_man(m.from, m.to);
    board[victim] = EMPTY;
    board[m.from] = EMPTY;
    board[m.to] = m.piece;
}

// The keys of any move, from those before it, as if the taken man stood on
// the destination; a castling adds its rook's share and an en-passant
// capture moves its pawn's. Every move makes one, so the table walk is
// written out here rather than through move_men_keys, whose masks serve
// packed moves.
inline void update_keys(const Move& m, PositionRecord& r, const PositionRecord& old_record) {
    const uint32_t from = m.from;
    const uint32_t to = m.to;
    const uint32_t piece = m.piece;
    const uint32_t captured = m.captured;
    const uint32_t arriving = m.promotion != EMPTY ? m.promotion : piece;
    r.hash_key = old_record.hash_key ^ zobrist_side ^ zobrist_piece[piece][from] ^ zobrist_piece[arriving][to] ^
                 zobrist_piece[captured][to];
    r.pawn_key = old_record.pawn_key ^ zobrist_pawn_by_code[piece][from] ^ zobrist_pawn_by_code[arriving][to] ^
                 zobrist_pawn_by_code[captured][to];
}

// A man and a square as one index of the tables by code and square, which
// all have rows of 256 squares: one index serves the three tables.
constexpr uint64_t man_on(uint64_t code, uint64_t square) { return code << 8 | square; }
inline uint64_t piece_key_at(uint64_t man) { return zobrist_piece[man >> 8][man & 255]; }
inline uint32_t pawn_key_at(uint64_t man) { return zobrist_pawn_by_code[man >> 8][man & 255]; }
inline int32_t pst_at(uint64_t man) { return pst[man >> 8][man & 255]; }

// The step of a pawn's double step by piece code, as a byte; 0, which no
// move's step can be, for every other man.
inline constexpr std::array<uint8_t, 16> double_step_of = [] {
    std::array<uint8_t, 16> t{};
    t[WHITE_PAWN] = 32;
    t[BLACK_PAWN] = static_cast<uint8_t>(-32);
    return t;
}();

constexpr bool is_pawn_code(uint64_t code) { return ((1u << WHITE_PAWN | 1u << BLACK_PAWN) >> code & 1) != 0; }

// Any move but a castling or an en-passant capture, promotions included.
// Each kind has a path of its own, which leaves out what the move cannot
// change: a quiet move neither takes nor promotes, and one by a piece (not a
// pawn) leaves the pawn key, the fifty-move count's run and the en-passant
// square alone; a capture takes and does not promote; a promotion may take.
// The byte stores (board, lists, the record's counts) go first: as they may
// alias anything, the fields read after them come from memory again, which
// costs less than the registers they would otherwise hold all through.
// The sums are written before the keys: so ordered, a path keeps fewer
// values at once and saves fewer registers. Nothing (code 0) has no key,
// value or square table, so the sums need no test for a capture.
enum class Ordinary { QuietPiece, QuietPawn, Capture, Promotion };

template <Ordinary O>
inline void make_ordinary(const Move& m, const PositionRecord& old_record, PositionRecord& r) {
    constexpr bool piece_moves = O == Ordinary::QuietPiece;
    constexpr bool quiet = piece_moves || O == Ordinary::QuietPawn;
    constexpr bool promotes = O == Ordinary::Promotion;
    const bool capture = O == Ordinary::Capture || (promotes && m.captured != EMPTY);
    {
        const uint64_t from = m.from;
        const uint64_t to = m.to;
        if (capture) unlink_man(to);
        relink_moved_man(from, to);
        board[to] = promotes ? m.promotion : m.piece;
        board[from] = EMPTY;
    }
    {
        const uint64_t from = m.from;
        const uint64_t to = m.to;
        const uint64_t piece = m.piece;
        const uint8_t pawns_taken = capture && is_pawn_code(m.captured) ? 1 : 0;
        const uint8_t pawns_promoted = promotes ? 1 : 0;
        // Only a quiet piece move lets the fifty-move count run on, and only a
        // quiet pawn move can be a double step.
        const uint8_t fifty_counter = piece_moves ? next_fifty_counter(old_record.fifty_counter) : 0;
        const bool double_step =
            O == Ordinary::QuietPawn && static_cast<uint8_t>(to - from) == double_step_of[piece];
        const uint32_t counts_lost = pawns_taken | pawns_promoted << 8 | (capture ? 1u : 0u) << 16;
        put_counts(r, counts_swapped(counts_of(old_record)) - counts_lost);
        r.fifty_counter = fifty_counter;
        r.castling_lost =
            castling_lost_after(old_record.castling_lost, static_cast<int32_t>(from), static_cast<int32_t>(to));
        r.ep_square = double_step ? static_cast<uint8_t>((from + to) >> 1) : 0;
    }
    const uint64_t piece = m.piece;
    const uint64_t leaving = man_on(piece, m.from);
    if constexpr (quiet) {
        const uint64_t landing = man_on(piece, m.to);
        put_pair(r.material, swapped(pair_of(old_record.material)));
        const uint32_t pst_change = static_cast<uint32_t>(pst_at(landing) - pst_at(leaving));
        put_pair(r.pst_sum, swapped(pair_of(old_record.pst_sum)) + (uint64_t{pst_change} << 32));
        r.pawn_key =
            piece_moves ? old_record.pawn_key : old_record.pawn_key ^ pawn_key_at(leaving) ^ pawn_key_at(landing);
        r.hash_key = old_record.hash_key ^ zobrist_side ^ piece_key_at(leaving) ^ piece_key_at(landing);
        return;
    }
    const uint64_t captured = m.captured;
    const uint64_t arriving = promotes ? m.promotion : piece;
    const uint64_t landing = man_on(arriving, m.to);
    const uint64_t taken = man_on(captured, m.to);
    r.pst_sum[0] = old_record.pst_sum[1] - pst_at(taken);
    r.pst_sum[1] = old_record.pst_sum[0] + pst_at(landing) - pst_at(leaving);
    r.material[0] = old_record.material[1] - piece_value[captured];
    r.material[1] = old_record.material[0] + piece_value[arriving] - piece_value[piece];
    r.pawn_key = old_record.pawn_key ^ pawn_key_at(leaving) ^ pawn_key_at(landing) ^ pawn_key_at(taken);
    r.hash_key =
        old_record.hash_key ^ zobrist_side ^ piece_key_at(leaving) ^ piece_key_at(landing) ^ piece_key_at(taken);
}

inline void unmake_castling(const Castling& c) {
    board[c.rook_to] = EMPTY;
    board[c.king_to] = EMPTY;
    board[c.rook_from] = static_cast<uint8_t>(c.rook);
    board[c.king_from] = static_cast<uint8_t>(c.king);
    relink_castling_men(c.king_to, c.king_from, c.rook_to, c.rook_from);
}

inline void unmake_en_passant(const Move& m) {
    const int32_t victim = en_passant_victim_square(m);
    board[m.from] = m.piece;
    board[m.to] = EMPTY;
    board[victim] = m.captured;
    relink_moved_man(m.to, m.from);
    relink_taken_man(victim, m.captured, 1 - side_to_move);
}

// The move's fields are read once, before the byte stores after which they
// would have to be read again.
inline void unmake_ordinary(const Move& m) {
    const uint32_t from = m.from;
    const uint32_t to = m.to;
    const uint8_t captured = m.captured;
    board[from] = m.piece;
    board[to] = captured;
    relink_moved_man(static_cast<int32_t>(to), static_cast<int32_t>(from));
    if (captured != EMPTY) relink_taken_man(static_cast<int32_t>(to), captured, 1 - side_to_move);
}

}  // namespace make_steps
