// Pieces shared by the move generators: move records, the check flag of a
// promotion, the special moves whose flag is read off the board, and the
// fatal stop for a piece list that names no man.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "board/attack.h"
#include "board/board.h"
#include "board/make.h"

namespace generation {

// Bit of check_squares for each piece kind; the king checks only by discovery.
inline constexpr uint8_t check_bit_of_kind[7] = {0,
                                                 CHECK_BY_PAWN,
                                                 CHECK_BY_KNIGHT,
                                                 CHECK_BY_BISHOP,
                                                 CHECK_BY_ROOK,
                                                 CHECK_BY_QUEEN,
                                                 0};

// A man of the other side, its king included.
template <Colour Side>
constexpr bool is_enemy(int32_t code) {
    if constexpr (Side == WHITE) return static_cast<uint32_t>(code - BLACK_PAWN) < 6;
    return static_cast<uint32_t>(code - WHITE_PAWN) < 6;
}

template <Colour Side>
constexpr int32_t own(int32_t white_code) {
    return Side == WHITE ? white_code : white_code + BLACK_OFFSET;
}

constexpr Move make_record(Square from, Square to, int32_t piece, int32_t captured, int32_t promotion,
                           int32_t kind, bool gives_check) {
    return Move{static_cast<uint8_t>(from),      static_cast<uint8_t>(to),   static_cast<uint8_t>(piece),
                static_cast<uint8_t>(captured),  static_cast<uint8_t>(promotion), static_cast<uint8_t>(kind),
                static_cast<uint8_t>(gives_check), 0};
}

static_assert(std::endian::native == std::endian::little && sizeof(Move) == 12 && offsetof(Move, to) == 1 &&
                  offsetof(Move, piece) == 2 && offsetof(Move, captured) == 3 && offsetof(Move, promotion) == 4 &&
                  offsetof(Move, kind) == 5 && offsetof(Move, gives_check) == 6 && offsetof(Move, score) == 8,
              "a move word is laid over the fields of a Move");

// The fields of a record before its score as one word: a generator builds
// each man's word once and adds what differs per destination, so that a
// record is written with one wide store and the score's.
constexpr uint64_t move_word(uint32_t from, uint32_t piece) { return from | piece << 16; }
constexpr uint64_t with_to(uint64_t word, uint32_t to) { return word | uint64_t{to} << 8; }
constexpr uint64_t with_captured(uint64_t word, uint32_t captured) { return word | uint64_t{captured} << 24; }
constexpr uint64_t with_promotion(uint64_t word, uint32_t promotion) { return word | uint64_t{promotion} << 32; }
constexpr uint64_t with_check(uint64_t word, bool gives_check) { return word | uint64_t{gives_check} << 48; }

inline Move* put_move(Move* out, uint64_t word) {
    std::memcpy(static_cast<void*>(out), &word, sizeof word);
    out->score = 0;
    return out + 1;
}

// The check maps see the pawn still on its origin, which may be the very man
// that blocks the line from the promotion square to the king, and they mark
// knight squares without regard to what a pawn becomes; so a promotion's flag
// is worked out from the board with the origin counted as empty.
inline bool promotion_gives_check(Square from, Square to, int32_t promotion, Square enemy_king) {
    const int32_t d0 = discovery_dir[from];
    if (d0 != 0 && d0 != (to > from ? to - from : from - to)) return true;
    const int32_t diff = enemy_king - to;
    int32_t step = 0;
    switch (kind_of(promotion)) {
        case KNIGHT: return knight_delta[diff] != 0;
        case BISHOP: step = bishop_step[diff]; break;
        case ROOK: step = rook_step[diff]; break;
        case QUEEN: step = queen_step[diff]; break;
        default: return false;
    }
    if (step == 0) return false;
    int32_t s = to + step;
    while (board[s] == EMPTY || s == from) s += step;
    return s == enemy_king;
}

// A move whose effect on the lines the check maps do not follow is made, and
// the opponent's king looked at. Returns whether the mover's own king is
// left attacked.
inline bool make_for_flag(Move& m) {
    make_move(m);
    const bool leaves_king_attacked = in_check(1 - side_to_move) != 0;
    m.gives_check = in_check(side_to_move) != 0 ? 1 : 0;
    unmake_move(m);
    return leaves_king_attacked;
}

// An en-passant capture takes a man off a square the check maps do not look
// at, so it is made for its flag. With legal_only, a capture that exposes the
// own king is dropped.
inline Move* add_en_passant(Move* out, Square from, Square ep, bool legal_only) {
    const int32_t pawn = side_to_move == WHITE ? WHITE_PAWN : BLACK_PAWN;
    if (board[from] != pawn) return out;
    Move m = make_record(from, ep, pawn, pawn == WHITE_PAWN ? BLACK_PAWN : WHITE_PAWN, EMPTY, KIND_EN_PASSANT, false);
    if (make_for_flag(m) && legal_only) return out;
    *out = m;
    return out + 1;
}

// The answers of square_attacked_by for one side on one position, kept for
// the squares beside the king that both its steps and its castlings ask
// about.
class AttackMemo {
public:
    explicit AttackMemo(Colour side) : side_(side) {}

    bool attacked(Square square) {
        for (int32_t i = 0; i < count_; ++i)
            if (squares_[i] == square) return answers_[i];
        const bool answer = square_attacked_by(square, side_) != 0;
        if (count_ < kSize) {
            squares_[count_] = square;
            answers_[count_] = answer;
            ++count_;
        }
        return answer;
    }

private:
    static constexpr int32_t kSize = 12;
    Colour side_;
    int32_t count_ = 0;
    int32_t squares_[kSize];
    bool answers_[kSize];
};

[[noreturn]] void stop_on_illegal_piece(int32_t code, Square square);

}  // namespace generation
