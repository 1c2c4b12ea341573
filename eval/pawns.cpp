#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "board/board.h"
#include "eval/pawns.h"
#include "eval/sides.h"
#include "eval/square_sets.h"
#include "eval/tables.h"

namespace {

using SquareTable = std::array<int8_t, 256>;

// Storm values of white pawns, rank 7 first; black uses the rank mirror.
constexpr int8_t STORM_QUEENSIDE[6][5] = {
    {7, 9, 9, 7, 0}, {7, 9, 9, 7, 0}, {5, 7, 7, 5, 0}, {2, 4, 5, 4, 2}, {-1, -2, -2, -2, -1}, {-5, -5, -5, -3, -1},
};
constexpr int8_t STORM_KINGSIDE[6][5] = {
    {0, 0, 7, 9, 7}, {0, 2, 6, 9, 8}, {0, 2, 4, 6, 6}, {0, 2, 2, 2, 2}, {-1, -2, -3, -4, -4}, {-1, -3, -5, -6, -6},
};

constexpr SquareTable storm_table(const int8_t (&rows)[6][5], int32_t first_file) {
    SquareTable t{};
    for (int32_t row = 0; row < 6; ++row)
        for (int32_t i = 0; i < 5; ++i) t[square_of(first_file + i, 6 - row)] = rows[row][i];
    return t;
}

constexpr SquareTable storm_queenside = storm_table(STORM_QUEENSIDE, 0);
constexpr SquareTable storm_kingside = storm_table(STORM_KINGSIDE, 3);

// A pawn's storm values by side, by whether it grows (by half, rounded
// toward minus infinity, with a pawn beside it) and by set index: the sums
// read one entry a pawn.
struct StormValues {
    int8_t kingside;
    int8_t queenside;
};
constexpr auto storm_by_index = [] {
    std::array<std::array<std::array<StormValues, 64>, 2>, 2> t{};
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t n = 0; n < 64; ++n) {
            const int32_t square = side_square(side, square_of_index(n));
            const int32_t k = storm_kingside[square];
            const int32_t q = storm_queenside[square];
            t[side][0][n] = {static_cast<int8_t>(k), static_cast<int8_t>(q)};
            t[side][1][n] = {static_cast<int8_t>(k + floor_div_pow2(k, 1)),
                             static_cast<int8_t>(q + floor_div_pow2(q, 1))};
        }
    return t;
}();

// By board row; black reads the row 15 - row.
constexpr int32_t passed_pawn_value[16] = {0, 0, 0, 0, 0, 12, 12, 24, 48, 84, 128, 0, 0, 0, 0, 0};
constexpr int32_t isolated_penalty[8] = {4, 8, 14, 20, 20, 14, 8, 4};
constexpr int32_t backward_penalty[8] = {10, 20, 30, 40, 40, 30, 20, 10};
constexpr int32_t doubled_penalty[8] = {8, 14, 20, 30, 30, 20, 14, 8};
constexpr int32_t outside_king_bonus[8] = {0, 0, 10, 20, 30, 40, 50, 60};
// An enemy minor piece on the square in front of a weak pawn, by file.
constexpr int32_t knight_on_weak_square[8] = {0, 4, 7, 10, 10, 7, 4, 0};
constexpr int32_t bishop_before_isolated[8] = {0, 2, 4, 7, 7, 4, 2, 0};
constexpr int32_t bishop_on_backward_square[8] = {0, 2, 4, 6, 6, 4, 2, 0};

// King proximity to a passed pawn by the difference king - pawn (white) or
// pawn - king (black): rank offset toward promotion first, then file offset.
constexpr int32_t PROXIMITY_OFFSET = 128;
constexpr std::array<uint8_t, 2 * PROXIMITY_OFFSET> king_proximity = [] {
    constexpr uint8_t rows[8][7] = {
        {2, 7, 10, 10, 10, 7, 2},   {7, 14, 22, 22, 22, 14, 7}, {10, 22, 33, 35, 33, 22, 10},
        {10, 25, 40, 40, 40, 25, 10}, {8, 20, 30, 0, 30, 20, 8},  {5, 13, 22, 25, 22, 13, 5},
        {0, 5, 10, 15, 10, 5, 0},   {0, 0, 5, 8, 5, 0, 0},
    };
    std::array<uint8_t, 2 * PROXIMITY_OFFSET> t{};
    for (int32_t i = 0; i < 8; ++i)
        for (int32_t j = 0; j < 7; ++j) t[PROXIMITY_OFFSET + 16 * (4 - i) + (j - 3)] = rows[i][j];
    return t;
}();

int32_t proximity(int32_t difference) { return king_proximity[PROXIMITY_OFFSET + difference]; }

bool file_has(int32_t files, int32_t file) { return file >= 0 && file < 8 && (files & (1 << file)) != 0; }

// Sets moved one rank up or down, or to both neighbouring files; what
// leaves the board is lost.
constexpr SquareSet rank_up(SquareSet s) { return (s << 1) & ~RANK_1_SET; }
constexpr SquareSet rank_down(SquareSet s) { return (s >> 1) & ~RANK_8_SET; }
constexpr SquareSet beside(SquareSet s) { return (s << 8) | (s >> 8); }

// A set and the squares above (or below) its squares on their files.
constexpr SquareSet fill_up(SquareSet s) {
    s |= (s << 1) & ~RANK_1_SET;
    s |= (s << 2) & ~(RANK_1_SET * 0x03);
    return s | ((s << 4) & ~(RANK_1_SET * 0x0F));
}
constexpr SquareSet fill_down(SquareSet s) {
    s |= (s >> 1) & ~RANK_8_SET;
    s |= (s >> 2) & ~(RANK_1_SET * 0xC0);
    return s | ((s >> 4) & ~(RANK_1_SET * 0xF0));
}

// The same toward the side's promotion rank (ahead) or its own back rank.
template <int32_t Side>
constexpr SquareSet ahead(SquareSet s) {
    return Side == WHITE ? rank_up(s) : rank_down(s);
}
template <int32_t Side>
constexpr SquareSet behind(SquareSet s) {
    return Side == WHITE ? rank_down(s) : rank_up(s);
}
template <int32_t Side>
constexpr SquareSet fill_ahead(SquareSet s) {
    return Side == WHITE ? fill_up(s) : fill_down(s);
}
template <int32_t Side>
constexpr SquareSet fill_behind(SquareSet s) {
    return Side == WHITE ? fill_down(s) : fill_up(s);
}

// The side's ranks by their numbers counted from its own back rank.
template <int32_t Side>
constexpr SquareSet relative_ranks(uint32_t ranks) {
    uint32_t bits = 0;
    for (int32_t rank = 0; rank < 8; ++rank)
        if ((ranks >> rank) & 1) bits |= 1u << (Side == WHITE ? rank : 7 - rank);
    return RANK_1_SET * bits;
}

constexpr SquareSet CENTRE_FILES_SET = 0x0000FFFFFFFF0000;

// The first squares of a set, in square order, into a list of the entry.
void fill_list(uint8_t* list, int32_t capacity, SquareSet s) {
    // The transposition puts the set in rank order, a rank to a byte.
    uint64_t by_rank = s;
    by_rank = swap_bits(by_rank, 0x00AA00AA00AA00AA, 7);
    by_rank = swap_bits(by_rank, 0x0000CCCC0000CCCC, 14);
    by_rank = swap_bits(by_rank, 0x00000000F0F0F0F0, 28);
    for (int32_t i = 0; i < capacity && by_rank != 0; ++i, by_rank &= by_rank - 1) {
        const int32_t n = std::countr_zero(by_rank);
        list[i] = static_cast<uint8_t>(square_of(n & 7, n >> 3));
    }
}

// A side's pawn structure, all of its pawns at once. The lists take their
// pawns in square order.
template <int32_t Side>
void analyse_pawns(PawnHashEntry& e, SquareSet own, SquareSet enemy) {
    const SquareSet in_front_of_own = fill_behind<Side>(behind<Side>(own));
    const SquareSet behind_own = fill_ahead<Side>(ahead<Side>(own));
    const SquareSet in_front_of_enemy = fill_behind<Side>(behind<Side>(enemy));
    const SquareSet own_files = fill_up(fill_down(own));

    const SquareSet passed = own & ~(in_front_of_enemy | beside(in_front_of_enemy));
    const SquareSet doubled = own & behind_own;
    const SquareSet isolated = own & ~beside(own_files);
    // Backward: an enemy pawn on a neighbouring file two ranks ahead, with no
    // own pawn beside or behind; else one three ranks ahead of a pawn on the
    // second to fourth rank, with none beside or behind the square ahead.
    const SquareSet two_ahead = beside(behind<Side>(behind<Side>(enemy)));
    const SquareSet three_ahead = beside(behind<Side>(behind<Side>(behind<Side>(enemy))));
    const SquareSet supported = fill_ahead<Side>(beside(own));
    const SquareSet backward =
        own & ~isolated &
        ((two_ahead & ~supported) |
         (three_ahead & ~two_ahead & relative_ranks<Side>(0x0E) & ~behind<Side>(supported)));
    fill_list(e.isolated[Side], 4, isolated & ~in_front_of_own);
    fill_list(e.doubled[Side], 4, doubled);
    fill_list(e.backward[Side], 4, backward);
    fill_list(e.passed[Side], 8, passed);

    // Chains: a neighbour on the right, else a defender diagonally behind.
    const SquareSet low = relative_ranks<Side>(0x07);
    const SquareSet right_neighbour = own & (own >> 8);
    const SquareSet defended = own & ~right_neighbour & ahead<Side>(beside(own));
    const int32_t chain = 4 * count_of(right_neighbour & low) + 10 * count_of(right_neighbour & ~low) +
                          3 * count_of(defended & low) + 7 * count_of(defended & ~low);

    const SquareSet with_neighbour = own & beside(own);
    int32_t kingside = 0;
    int32_t queenside = 0;
    for (SquareSet s = own; s != 0; s &= s - 1) {
        const int32_t n = std::countr_zero(s);
        const StormValues& v = storm_by_index[Side][(with_neighbour >> n) & 1][n];
        kingside += v.kingside;
        queenside += v.queenside;
    }

    // The files' top squares, gathered into one bit a file.
    const auto files = static_cast<uint32_t>(((own_files >> 7) & RANK_1_SET) * 0x0102040810204080 >> 56);
    const int32_t min_file = files != 0 ? std::countr_zero(files) : 8;
    const int32_t max_file = files != 0 ? 31 - std::countl_zero(files) : -1;
    const auto light = static_cast<uint8_t>(count_of(own & LIGHT_SET));
    const auto dark = static_cast<uint8_t>(count_of(own & ~LIGHT_SET));
    const auto light_centre = static_cast<uint8_t>(count_of(own & LIGHT_SET & CENTRE_FILES_SET));
    const auto dark_centre = static_cast<uint8_t>(count_of(own & ~LIGHT_SET & CENTRE_FILES_SET));
    e.pawn_files[Side] = static_cast<uint8_t>(files);
    e.min_file[Side] = static_cast<int8_t>(min_file);
    e.max_file[Side] = static_cast<int8_t>(max_file);
    e.chain[Side] = static_cast<int16_t>(chain);
    e.storm_kingside[Side] = static_cast<int16_t>(kingside);
    e.storm_queenside[Side] = static_cast<int16_t>(queenside);
    e.light_pawns[Side] = light;
    e.dark_pawns[Side] = dark;
    e.light_centre_pawns[Side] = light_centre;
    e.dark_centre_pawns[Side] = dark_centre;
}

// A white pawn with a black pawn directly in front of it.
bool blocked_white_pawn(int32_t square) { return board[square] == WHITE_PAWN && board[square + 16] == BLACK_PAWN; }

int32_t centre_type_of(const PawnHashEntry& e) {
    const int32_t n = file_has(e.pawn_files[WHITE], 3) + file_has(e.pawn_files[WHITE], 4) +
                      file_has(e.pawn_files[BLACK], 3) + file_has(e.pawn_files[BLACK], 4);
    if (n < 2) return 0;
    for (int32_t rank = 1; rank <= 5; ++rank) {
        if (board[square_of(3, rank)] == WHITE_PAWN && board[square_of(4, rank + 1)] == BLACK_PAWN) return 4;
        if (board[square_of(4, rank)] == WHITE_PAWN && board[square_of(3, rank + 1)] == BLACK_PAWN) return 4;
    }
    if (n == 4) {
        int32_t type = 5;
        for (int32_t rank = 1; rank <= 5; ++rank)
            if (blocked_white_pawn(square_of(3, rank))) type = 3;
        for (int32_t rank = 1; rank <= 5; ++rank)
            if (blocked_white_pawn(square_of(4, rank))) type = type == 5 ? 3 : 2;
        return type;
    }
    // Only the lowest white pawn of each centre file is looked at.
    for (int32_t file : {3, 4})
        for (int32_t rank = 1; rank <= 6; ++rank)
            if (board[square_of(file, rank)] == WHITE_PAWN) {
                if (board[square_of(file, rank + 1)] == BLACK_PAWN) return 3;
                break;
            }
    return 1;
}

bool is_enemy_piece(int32_t code, int32_t side) {
    return is_piece_of(code, 1 - side) && kind_of(code) != PAWN;
}

}  // namespace

PawnHashEntry* pawn_hash_probe(uint32_t key) {
    PawnHashEntry* e = &pawn_hash[key & (PAWN_HASH_SIZE - 1)];
    return e->key == key ? e : nullptr;
}

PawnHashEntry* pawn_hash_store(uint32_t key, const PawnHashEntry& values) {
    PawnHashEntry* e = &pawn_hash[key & (PAWN_HASH_SIZE - 1)];
    *e = values;
    e->key = key;
    return e;
}

// The pawns are taken by square rather than by piece-list order, so that a
// position gets the same entry however its men came to stand in their lists
// (a list that is full drops the pawns met last).
PawnHashEntry* evaluate_pawns() {
    // Only the squares pawns can stand on, the second to the seventh rank.
    constexpr SquareSet pawn_ranks = ~(RANK_1_SET | RANK_8_SET);
    const MenSets men = men_sets();
    const SquareSet white_pawns = men.by_code[WHITE_PAWN] & pawn_ranks;
    const SquareSet black_pawns = men.by_code[BLACK_PAWN] & pawn_ranks;
    PawnHashEntry e{};
    analyse_pawns<WHITE>(e, white_pawns, black_pawns);
    analyse_pawns<BLACK>(e, black_pawns, white_pawns);
    e.centre_type = static_cast<uint8_t>(centre_type_of(e));
    return pawn_hash_store(current_record().pawn_key, e);
}

namespace {

// The side's pawn sums, the side a compile-time constant; the functions
// below give them their side at run time, or take both sides in one call.

// Inline, with passed_of, in the sums of both sides, which call each once a side.
[[gnu::always_inline]] inline int32_t structure_of(auto side, const PawnHashEntry& e, const PieceCounts& enemy) {
    const int32_t up = forward(side);
    const int32_t pawn = own_piece(side, WHITE_PAWN);
    const int32_t enemy_pawn = own_piece(1 - side, WHITE_PAWN);
    const int32_t enemy_knight = own_piece(1 - side, WHITE_KNIGHT);
    const int32_t enemy_bishop = own_piece(1 - side, WHITE_BISHOP);
    const int32_t enemy_rook = own_piece(1 - side, WHITE_ROOK);
    const int32_t enemy_queen = own_piece(1 - side, WHITE_QUEEN);
    // The empty square ahead that softens a weak pawn: one the pawn could
    // take safely; release 0.4.3 reads the exchange entry the other way round.
    const auto softening_square = [&](int32_t sq) {
        if (board[sq] != EMPTY) return false;
        const bool safe = exchange_loss(pawn, white_attacks[sq], black_attacks[sq]) == 0;
        return kRelease043 ? !safe : safe;
    };
    const auto enemy_pawn_attacks_ahead = [&](int32_t p) {
        return board[p + 2 * up - 1] == enemy_pawn || board[p + 2 * up + 1] == enemy_pawn;
    };

    int32_t score = 0;
    const uint8_t* isolated = e.isolated[side];
    for (int32_t i = 0; i < 4 && isolated[i] != 0; ++i) {
        const int32_t p = isolated[i];
        if (relative_rank(side, p) > 4) continue;
        const int32_t file = file_of(p);
        int32_t v = isolated_penalty[file];
        const int32_t a = p + up;
        if (board[a] == enemy_knight)
            v += knight_on_weak_square[file];
        else if (board[a] == enemy_bishop)
            v += bishop_before_isolated[file];
        else if (board[a] == enemy_pawn)
            v /= 2;
        else if (softening_square(a)) {
            v -= 3;
            if (enemy_pawn_attacks_ahead(p)) v /= 2;
        }
        score -= v;
    }

    const uint8_t* backward = e.backward[side];
    const int32_t enemy_files = e.pawn_files[1 - side];
    for (int32_t i = 0; i < 4 && backward[i] != 0; ++i) {
        const int32_t p = backward[i];
        if (relative_rank(side, p) > 4) continue;
        const int32_t file = file_of(p);
        int32_t v = backward_penalty[file];
        int32_t critical;
        if (enemy_pawn_attacks_ahead(p)) {
            critical = p + up;
        } else {
            critical = p + 2 * up;
            if (relative_rank(side, p) >= 2) v += 5;
        }
        if (!file_has(enemy_files, file) && (enemy.rooks > 0 || enemy.queens > 0)) {
            v += 6;
            for (int32_t t = p + up; board[t] != OFF_BOARD; t += up) {
                if (board[t] == enemy_rook) v += 6;
                if (board[t] == enemy_queen) v += 3;
            }
        }
        if (board[critical] == enemy_knight)
            v += knight_on_weak_square[file];
        else if (board[critical] == enemy_bishop)
            v += bishop_on_backward_square[file];
        else if (board[critical] == enemy_pawn || softening_square(critical))
            v /= 2;
        score -= v;
    }

    const uint8_t* doubled = e.doubled[side];
    for (int32_t i = 0; i < 4 && doubled[i] != 0; ++i) score -= doubled_penalty[file_of(doubled[i])];

    return score + e.chain[side];
}

[[gnu::always_inline]] inline PassedPawnScore passed_of(auto side, const PawnHashEntry& e,
                                                        const PieceCounts counts[2]) {
    const uint8_t* passed = e.passed[side];
    // Most structures have none: nothing below is worth setting up for them.
    if (passed[0] == 0) return {0, 0};
    const int32_t up = forward(side);
    const int32_t pawn = own_piece(side, WHITE_PAWN);
    const int32_t own_rook = own_piece(side, WHITE_ROOK);
    const int32_t enemy_rook = own_piece(1 - side, WHITE_ROOK);
    const int32_t enemy_knight = own_piece(1 - side, WHITE_KNIGHT);
    const int32_t enemy_bishop = own_piece(1 - side, WHITE_BISHOP);
    const int32_t own_king = king_square(side);
    const int32_t enemy_king = king_square(1 - side);
    const uint8_t* const own_attacks = attacks_of(side);
    const uint8_t* const enemy_attacks = attacks_of(1 - side);
    const PieceCounts& enemy = counts[1 - side];
    const bool rooks_on_board = counts[WHITE].rooks + counts[BLACK].rooks > 0;
    const bool to_move = side_to_move == side;
    const bool lone_enemy_knight =
        enemy.queens == 0 && enemy.rooks == 0 && enemy.bishops == 0 && enemy.knights == 1;
    // A square the enemy can hold against the pawn with a minor piece.
    const auto minor_guard = [&](int32_t sq) {
        return (enemy_attacks[sq] & ATTACK_MINOR) != 0 || board[sq] == enemy_knight || board[sq] == enemy_bishop;
    };
    // Own attacks around the enemy king, each square a fixed offset from it.
    const uint8_t* const around_enemy_king = own_attacks + enemy_king;
    const auto all_attacked = [around_enemy_king](int32_t a, int32_t b, int32_t c) {
        return around_enemy_king[a] != 0 && around_enemy_king[b] != 0 && around_enemy_king[c] != 0;
    };

    // Summed in full words and paired only at the end: a half-word sum
    // left in memory and read back with the pair's other half would wait
    // for its store to reach the cache.
    int64_t value = 0;
    int64_t endgame = 0;
    for (int32_t i = 0; i < 8 && passed[i] != 0; ++i) {
        const int32_t p = passed[i];
        const int32_t rank = relative_rank(side, p);
        const int32_t base = passed_pawn_value[side == WHITE ? p >> 4 : 15 - (p >> 4)];
        const int32_t a = p + up;
        // The men around the pawn, each square a fixed offset from it.
        const uint8_t* const men = board + p;
        int32_t v = base;

        if (men[up] == EMPTY) {
            // Release 0.4.3 pays the large bonus on the opposite exchange test.
            const bool safe = exchange_loss(pawn, white_attacks[a], black_attacks[a]) == 0;
            const bool bonus = kRelease043 ? !safe : safe;
            if (rank == 6) v = base + (bonus ? (to_move ? 220 : 120) : 20);
            if (rank == 5) v = base + (bonus ? (to_move ? 90 : 70) : 10);
        } else if (is_enemy_piece(men[up], side)) {
            v = base - base / 2;
        }
        if (rank < 6 && is_enemy_piece(men[2 * up], side)) v -= base / 4;

        if constexpr (kRelease043) {
            // One bonus for any pawn beside or diagonally behind, whatever
            // the enemy holds in front.
            if (men[-1] == pawn || men[1] == pawn || men[-up - 1] == pawn || men[-up + 1] == pawn)
                v += 2 * base;
        } else if (men[-1] == pawn || men[1] == pawn) {
            v += 2 * base;
        } else {
            for (int32_t beside : {1, -1}) {
                if (men[beside - up] != pawn) continue;
                const int32_t b = p + beside;
                const bool held = enemy_king == a || enemy_king == b || (minor_guard(a) && minor_guard(b));
                v += held ? base : 2 * base;
            }
        }

        if (rooks_on_board) {
            for (int32_t t = p - up; board[t] != OFF_BOARD; t -= up) {
                if (board[t] == EMPTY) continue;
                if (board[t] == own_rook)
                    v += base / 2 + 4;
                else if (board[t] == enemy_rook)
                    v -= base / 2 + 6;
                else
                    break;
            }
        }

        // Release 0.4.3 has no term for the enemy king in front of the pawn.
        if (!kRelease043 && std::abs(file_of(enemy_king) - file_of(p)) <= 1 &&
            relative_rank(side, enemy_king) >= rank)
            v -= base / 2 + 6;
        if (lone_enemy_knight) v += v / 2;
        value += v;

        const int32_t own_distance = side == WHITE ? own_king - p : p - own_king;
        const int32_t enemy_distance = side == WHITE ? enemy_king - p : p - enemy_king;
        int32_t d = proximity(own_distance) - proximity(enemy_distance);
        if (rank < 3) d /= 2;
        int32_t out = 0;
        // Release 0.4.3 has no outside-king term.
        if constexpr (!kRelease043) {
            const int32_t k = enemy_king;
            if (file_of(k) <= file_of(p) - 2 && all_attacked(1, up + 1, -up + 1))
                out = outside_king_bonus[file_of(p) - file_of(k)];
            else if (file_of(k) >= file_of(p) + 2 && all_attacked(-1, up - 1, -up - 1))
                out = outside_king_bonus[file_of(k) - file_of(p)];
        }
        endgame += d + out;
    }
    return PassedPawnScore{static_cast<int32_t>(value), static_cast<int32_t>(endgame)};
}

}  // namespace

int32_t pawn_structure_score(int32_t side, const PawnHashEntry& e, const PieceCounts& enemy) {
    return with_side(side, [&](auto s) { return structure_of(s, e, enemy); });
}

PassedPawnScore passed_pawn_score(int32_t side, const PawnHashEntry& e, const PieceCounts counts[2]) {
    return with_side(side, [&](auto s) { return passed_of(s, e, counts); });
}

int32_t pawn_structure_balance(const PawnHashEntry& e, const PieceCounts counts[2]) {
    return structure_of(WHITE_SIDE, e, counts[BLACK]) - structure_of(BLACK_SIDE, e, counts[WHITE]);
}

void passed_pawn_scores(const PawnHashEntry& e, const PieceCounts counts[2], PassedPawnScore scores[2]) {
    scores[WHITE] = passed_of(WHITE_SIDE, e, counts);
    scores[BLACK] = passed_of(BLACK_SIDE, e, counts);
}
