#include <algorithm>
#include <array>

#include "board/board.h"
#include "board/exchange_table.h"
#include "eval/king.h"
#include "eval/sides.h"

namespace {

// Starting count of the king-attack term by the king's square, from white's side.
constexpr std::array<int8_t, 256> king_zone_base = [] {
    std::array<int8_t, 256> t{};
    for (int32_t s = 0; s < 256; ++s) {
        if (!is_playing_square(s)) continue;
        const bool edge_file = file_of(s) == 0 || file_of(s) == 7;
        switch (rank_of(s)) {
            case 0: t[s] = edge_file ? 1 : 0; break;
            case 1: t[s] = edge_file ? 2 : 1; break;
            case 2: t[s] = 3; break;
            default: t[s] = 4; break;
        }
    }
    return t;
}();

// A square in front of the king that counts for the attack on it, by the
// king's side and the square's code: on the board and not an own man's.
constexpr auto open_in_front = [] {
    std::array<std::array<uint8_t, OFF_BOARD + 1>, 2> t{};
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t code = 0; code <= OFF_BOARD; ++code)
            t[side][code] = code != OFF_BOARD && !is_piece_of(code, side) ? 1 : 0;
    return t;
}();

// By the kind bits of the bytes around the king: pawn 1, minor 2, rook 4, queen 8, king 16.
constexpr int32_t attack_kind_weight[32] = {0, 0, 0, 0, 0, 1, 1, 2, 1, 2, 2, 2, 3, 3, 3, 3,
                                            0, 0, 0, 0, 0, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};

constexpr std::array<int32_t, 70> king_attack_table = [] {
    std::array<int32_t, 70> t{0, 1, 3, 8, 14, 23, 32, 42, 64, 80, 100, 128};
    for (int32_t i = 12; i < 70; ++i) t[i] = i <= 27 ? 160 + 40 * (i - 12) : 760;
    return t;
}();

// The shelter of the king by what stands on eight squares around it: own
// pawns and bishops beside it and in front, own pawns two ranks ahead. A
// pattern of bits gathers them, and a table holds the shelter of each.
enum ShelterBits : int32_t {
    LEFT_PAWN = 1,
    LEFT_BISHOP = 2,
    RIGHT_PAWN = 4,
    RIGHT_BISHOP = 8,
    FRONT_PAWN = 16,
    FRONT_BISHOP = 32,
    FRONT_LEFT_PAWN = 64,
    FRONT_RIGHT_PAWN = 128,
    TWO_AHEAD_PAWN = 256,
    TWO_AHEAD_BESIDE_PAWN = 512,
};
constexpr int32_t SHELTER_PATTERNS = 1024;

constexpr int32_t pattern_shelter(int32_t pattern) {
    const auto has = [pattern](int32_t bits) { return (pattern & bits) != 0; };
    const bool front_left = has(FRONT_LEFT_PAWN);
    const bool front_right = has(FRONT_RIGHT_PAWN);
    const bool two_ahead_beside = has(TWO_AHEAD_BESIDE_PAWN);
    const bool two_ahead = has(TWO_AHEAD_PAWN);
    int32_t v = 0;
    if constexpr (kRelease043) {
        // The earlier weights, and no term of its own for the pawn two ahead.
        if (has(LEFT_PAWN)) v += 4;
        else if (has(LEFT_BISHOP)) v += front_left ? 4 : 2;
        if (has(RIGHT_PAWN)) v += 4;
        else if (has(RIGHT_BISHOP)) v += front_right ? 4 : 2;
        if (has(FRONT_PAWN)) v += front_left || front_right ? 11 : 8;
        else if (has(FRONT_BISHOP)) v += (front_left || front_right) && two_ahead ? 5 : 3;
        if (front_left) v += 5;
        if (front_right) v += 5;
    } else {
        if (has(LEFT_PAWN)) v += 5;
        else if (has(LEFT_BISHOP)) v += front_left ? 5 : 3;
        if (has(RIGHT_PAWN)) v += 5;
        else if (has(RIGHT_BISHOP)) v += front_right ? 5 : 3;
        if (has(FRONT_PAWN)) v += front_left || front_right ? 14 : 10;
        else if (has(FRONT_BISHOP)) v += 4;
        if (two_ahead) {
            if (has(FRONT_BISHOP) && (front_left || front_right))
                v += two_ahead_beside ? 7 : 6;
            else
                v += two_ahead_beside ? 4 : 3;
        }
        if (front_left) v += 7;
        if (front_right) v += 7;
    }
    return v;
}

constexpr std::array<uint8_t, SHELTER_PATTERNS> shelter_by_pattern = [] {
    std::array<uint8_t, SHELTER_PATTERNS> t{};
    for (int32_t pattern = 0; pattern < SHELTER_PATTERNS; ++pattern)
        t[pattern] = static_cast<uint8_t>(pattern_shelter(pattern));
    return t;
}();

// The squares read, by ranks toward the side's front and files from the
// king, with the bits of an own pawn and an own bishop there.
struct ShelterSquare {
    int32_t ahead;
    int32_t file;
    int32_t pawn_bit;
    int32_t bishop_bit;
};
constexpr ShelterSquare shelter_squares[8] = {
    {0, -1, LEFT_PAWN, LEFT_BISHOP},   {0, 1, RIGHT_PAWN, RIGHT_BISHOP}, {1, 0, FRONT_PAWN, FRONT_BISHOP},
    {1, -1, FRONT_LEFT_PAWN, 0},       {1, 1, FRONT_RIGHT_PAWN, 0},      {2, 0, TWO_AHEAD_PAWN, 0},
    {2, -1, TWO_AHEAD_BESIDE_PAWN, 0}, {2, 1, TWO_AHEAD_BESIDE_PAWN, 0},
};

// The bits of each code on each of those squares, by side.
constexpr auto shelter_bits = [] {
    std::array<std::array<std::array<uint16_t, OFF_BOARD + 1>, 8>, 2> t{};
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t i = 0; i < 8; ++i) {
            t[side][i][own_piece(side, WHITE_PAWN)] = static_cast<uint16_t>(shelter_squares[i].pawn_bit);
            t[side][i][own_piece(side, WHITE_BISHOP)] = static_cast<uint16_t>(shelter_squares[i].bishop_bit);
        }
    return t;
}();

}  // namespace

int32_t king_safety_weight(int32_t style) {
    switch (style) {
        case 0: return 1;
        case 3: return 3;
        default: return 2;
    }
}

namespace {

// The terms of one side, the side a compile-time constant; the functions
// below give them their side at run time, or sum both sides in one call.

int32_t shelter_of(auto side, int32_t centre_type) {
    // Read through a pointer to the king's square, each square a fixed offset from it.
    const uint8_t* const men = board + king_square(side);
    const int32_t up = forward(side);
    int32_t pattern = 0;
    for (int32_t i = 0; i < 8; ++i) {
        const ShelterSquare& q = shelter_squares[i];
        pattern |= shelter_bits[side][i][men[q.ahead * up + q.file]];
    }
    const int32_t v = shelter_by_pattern[pattern];
    switch (centre_type) {
        case 0: return 2 * v;
        case 2: return v;
        default: return v + v / 2;
    }
}

// Inline in the sum of both kings, which calls it once for each.
[[gnu::always_inline]] inline int32_t king_attack_of(auto side, int32_t enemy_non_pawn_material) {
    const int32_t k = king_square(side);
    const int32_t up = forward(side);
    // Read through pointers to the king's square, each square a fixed
    // offset from them; squares off the board read 0 in the attack bytes.
    const uint8_t* const enemy = attacks_of(1 - side) + k;
    const uint8_t* const own = attacks_of(side) + k;
    const uint8_t* const men = board + k;
    int32_t count = king_zone_base[side_square(side, k)];
    int32_t kinds = enemy[2 * up - 1] | enemy[2 * up] | enemy[2 * up + 1];
    for (int32_t d : {1, -1, -up + 1, -up, -up - 1}) {
        if (enemy[d] == 0) continue;
        kinds |= enemy[d];
        count += own[d] == (ATTACK_KING | 1) ? 2 : 1;
    }
    for (int32_t d : {up - 1, up, up + 1}) {
        count += open_in_front[side][men[d]];
        if (enemy[d] == 0) continue;
        kinds |= enemy[d];
        count += own[d] == (ATTACK_KING | 1) ? 2 : 1;
    }
    const int32_t index = std::min(count + attack_kind_weight[kinds >> 3], 69);
    return floor_div_pow2(-(king_attack_table[index] * enemy_non_pawn_material), 12);
}

}  // namespace

int32_t king_shelter(int32_t side, int32_t centre_type) {
    return with_side(side, [&](auto s) { return shelter_of(s, centre_type); });
}

int32_t king_attack(int32_t side, int32_t enemy_non_pawn_material) {
    return with_side(side, [&](auto s) { return king_attack_of(s, enemy_non_pawn_material); });
}

int32_t pawn_storm(int32_t side, const PawnHashEntry& e) {
    const int32_t white_file = file_of(king_square(WHITE));
    const int32_t black_file = file_of(king_square(BLACK));
    if (white_file <= 3 && black_file >= 5) return side == WHITE ? e.storm_kingside[WHITE] : e.storm_queenside[BLACK];
    if (white_file >= 5 && black_file <= 3) return side == WHITE ? e.storm_queenside[WHITE] : e.storm_kingside[BLACK];
    return 0;
}

int32_t king_shelter_balance(int32_t centre_type) {
    return shelter_of(WHITE_SIDE, centre_type) - shelter_of(BLACK_SIDE, centre_type);
}

void king_attacks(const int32_t non_pawn_material[2], int32_t safety[2]) {
    safety[WHITE] = king_attack_of(WHITE_SIDE, non_pawn_material[BLACK]);
    safety[BLACK] = king_attack_of(BLACK_SIDE, non_pawn_material[WHITE]);
}

int32_t pawn_storm_balance(const PawnHashEntry& e) { return pawn_storm(WHITE, e) - pawn_storm(BLACK, e); }

