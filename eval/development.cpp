/*
 * Scores each side's undeveloped men: faults counted on the back rank, and for bishops standing in
 * front of unmoved centre pawns, go through a penalty table that steepens with the count. The
 * kChess960 build flag picks the counter, and both counters read the board and the pawn entry's
 * pawn_files bits.
 */
#include <algorithm>
#include <array>
#include <cstdint>

#include "board/board.h"
#include "eval/development.h"
#include "eval/sides.h"

namespace {

// Twelve faults give -38, each further one costs 10 more down to -228 at 31, and 32 to 49 stay
// there; development_of clamps higher counts to 49.
constexpr std::array<int32_t, 50> development_penalty = [] {
    std::array<int32_t, 50> t{0, 0, -1, -2, -3, -5, -8, -12, -16, -20, -26, -32};
    for (int32_t i = 12; i < 50; ++i) t[i] = i <= 31 ? -38 - 10 * (i - 12) : -228;
    return t;
}();

// Development faults counted over the whole back rank, since the men of a
// Chess960 game start anywhere on it. Each build calls one of the two
// counts and discards the other.
[[maybe_unused]] int32_t chess960_development_faults(int32_t side, const PawnHashEntry& e) {
    const int32_t up = forward(side);
    const int32_t files = e.pawn_files[side];
    int32_t count = 0;
    for (int32_t file = 0; file < 8; ++file) {
        const int32_t sq = side_square(side, square_of(file, 0));
        const int32_t code = board[sq];
        // A rook counts only on a file whose pawn_files bit is set, and a bishop whose two forward
        // diagonal squares both hold its own men counts 7.
        if (code == own_piece(side, WHITE_ROOK) && (files & (1 << file)) != 0) count += 1;
        if (code == own_piece(side, WHITE_KNIGHT)) count += 5;
        if (code == own_piece(side, WHITE_BISHOP))
            count += is_piece_of(board[sq + up - 1], side) && is_piece_of(board[sq + up + 1], side) ? 7 : 3;
    }
    return count;
}

[[maybe_unused]] int32_t standard_development_faults(int32_t side, const PawnHashEntry& e) {
    const int32_t files = e.pawn_files[side];
    const int32_t pawn = own_piece(side, WHITE_PAWN);
    const int32_t knight = own_piece(side, WHITE_KNIGHT);
    const int32_t bishop = own_piece(side, WHITE_BISHOP);
    const int32_t rook = own_piece(side, WHITE_ROOK);
    const auto on = [side](int32_t white_square) { return board[side_square(side, white_square)]; };
    const auto own_man = [side, &on](int32_t white_square) { return is_piece_of(on(white_square), side); };
    int32_t count = 0;
    // In the starting position, with the a- and h-file bits set, a side counts 2+5+7+1+7+5+2 = 29
    // and scores -38 - 10*17 = -208.
    if (on(A1) == rook && (files & 1) != 0) count += 2;
    if (on(B1) == knight) count += 5;
    if (on(C1) == bishop) count += own_man(B2) && own_man(D2) ? 7 : 3;
    if (on(D1) == own_piece(side, WHITE_QUEEN)) count += 1;
    if (on(F1) == bishop) count += own_man(E2) && own_man(G2) ? 7 : 3;
    if (on(G1) == knight) count += 5;
    if (on(H1) == rook && (files & 0x80) != 0) count += 2;
    if (on(E3) == bishop && on(E2) == pawn) count += on(F1) == bishop ? 5 : 3;
    if (on(D3) == bishop && on(D2) == pawn) count += on(C1) == bishop ? 5 : 3;
    return count;
}

int32_t development_of(auto side, const PawnHashEntry& e) {
    int32_t count;
    if constexpr (kChess960)
        count = chess960_development_faults(side, e);
    else
        count = standard_development_faults(side, e);
    return development_penalty[std::min(count, 49)];
}

}  // namespace

int32_t development(int32_t side, const PawnHashEntry& e) {
    return with_side(side, [&](auto s) { return development_of(s, e); });
}

int32_t development_balance(const PawnHashEntry& e) {
    return development_of(WHITE_SIDE, e) - development_of(BLACK_SIDE, e);
}
