// Moves on the 64 squares for the few men of a table: no castling, and no en
// passant, since the generator makes no table with pawns of both colours.
#include <cstdlib>

#include "board/attack.h"
#include "board/movegen.h"
#include "tools/tbgen/tbgen.h"

namespace {

// Rook directions first, then bishop directions, as (file, rank) steps.
constexpr int32_t dir_file[8] = {1, -1, 0, 0, 1, -1, 1, -1};
// With all eight pairs, the same steps also give the king's targets through fill_targets. The
// split at index 4 is what line_kind and the slider loops rely on.
constexpr int32_t dir_rank[8] = {0, 0, 1, -1, 1, -1, -1, 1};

int8_t ray[64][8][8];  // squares along each direction; at most 7, so -1 ends each
// A square has at most eight king or knight targets, so the ninth slot always holds the -1 that
// ends the walk. A corner such as a1 (0) gets b1, a2, b2 and then -1.
int8_t king_targets[64][9];
int8_t knight_targets[64][9];
// init_geometry fills only pairs that share a rank, file or diagonal. Other pairs stay zero with
// line_kind 0, so sliders test line_kind before relying on between.
uint64_t between[64][64];  // squares strictly between two squares on a line
uint8_t line_kind[64][64];  // 0 none, 1 rank or file, 2 diagonal

constexpr uint64_t bit(int32_t square) { return uint64_t{1} << square; }

bool on_board(int32_t file, int32_t rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// Steps that would leave the board are dropped by file and rank, not by square number, so a step
// of +1 from h1 (7) is never taken to a2 (8).
void fill_targets(int8_t (*targets)[9], const int32_t* df, const int32_t* dr) {
    for (int32_t s = 0; s < 64; ++s) {
        int32_t n = 0;
        for (int32_t d = 0; d < 8; ++d)
            if (on_board(s % 8 + df[d], s / 8 + dr[d])) targets[s][n++] = static_cast<int8_t>(s + df[d] + 8 * dr[d]);
        targets[s][n] = -1;
    }
}

// Colour 0 captures towards higher ranks: a white pawn on e4 (28) attacks d5 (35) and f5 (37).
// Straight ahead never counts.
bool pawn_attacks(int32_t from, int32_t colour, int32_t square) {
    const int32_t forward = colour == 0 ? 1 : -1;
    return square / 8 - from / 8 == forward && std::abs(square % 8 - from % 8) == 1;
}

bool king_adjacent(int32_t a, int32_t b) {
    return a != b && std::abs(a % 8 - b % 8) <= 1 && std::abs(a / 8 - b / 8) <= 1;
}

bool knight_jump(int32_t a, int32_t b) {
    const int32_t df = std::abs(a % 8 - b % 8), dr = std::abs(a / 8 - b / 8);
    return (df == 1 && dr == 2) || (df == 2 && dr == 1);
}

}  // namespace

// Must run before any move generation or attack test, since ray, between, line_kind and the target
// tables are filled only here; main calls it before the first table is made. Along a ray, between
// collects the squares passed so far, so from a1 along the rank, between to d1 holds b1 and c1.
void init_geometry() {
    for (int32_t s = 0; s < 64; ++s)
        for (int32_t d = 0; d < 8; ++d) {
            int32_t n = 0, file = s % 8 + dir_file[d], rank = s / 8 + dir_rank[d];
            uint64_t passed = 0;
            for (; on_board(file, rank); file += dir_file[d], rank += dir_rank[d]) {
                const int32_t t = 8 * rank + file;
                ray[s][d][n++] = static_cast<int8_t>(t);
                between[s][t] = passed;
                line_kind[s][t] = d < 4 ? 1 : 2;
                passed |= bit(t);
            }
            // Pads the ray so the -1 that stops the walkers is present even after a full
            // seven-square ray.
            for (; n < 8; ++n) ray[s][d][n] = -1;
        }
    const int32_t knight_df[8] = {1, 2, 2, 1, -1, -2, -2, -1};
    const int32_t knight_dr[8] = {2, 1, -1, -2, -2, -1, 1, 2};
    fill_targets(king_targets, dir_file, dir_rank);
    fill_targets(knight_targets, knight_df, knight_dr);
}

uint64_t occupancy(const Men& men) {
    uint64_t occupied = 0;
    for (int32_t i = 0; i < men.count; ++i) occupied |= bit(men.square[i]);
    return occupied;
}

// Type 0 attacks as a pawn, 1 as a knight, 2 on diagonals, 3 on ranks and files, 4 on both. The
// target square itself may be occupied; only squares strictly between block. skip_man leaves one
// man out of the attackers, -1 none.
bool square_attacked(const Men& men, uint64_t occupied, int32_t square, int32_t by_colour, int32_t skip_man) {
    for (int32_t i = 0; i < men.count; ++i) {
        if (men.colour[i] != by_colour || i == skip_man) continue;
        const int32_t from = men.square[i];
        switch (men.type[i]) {
            case 0:
                if (pawn_attacks(from, by_colour, square)) return true;
                break;
            case 1:
                if (knight_jump(from, square)) return true;
                break;
            case KING_TYPE:
                if (king_adjacent(from, square)) return true;
                break;
            default: {
                const int32_t kind = line_kind[from][square];
                const bool can = men.type[i] == 4 ? kind != 0 : kind == (men.type[i] == 3 ? 1 : 2);
                if (can && (between[from][square] & occupied) == 0) return true;
            }
        }
    }
    return false;
}

// Uses the first king of that colour; with no such king the answer is false.
bool in_check(const Men& men, int32_t colour) {
    for (int32_t i = 0; i < men.count; ++i)
        if (men.type[i] == KING_TYPE && men.colour[i] == colour)
            return square_attacked(men, occupancy(men), men.square[i], colour ^ 1, -1);
    return false;
}

namespace {

int32_t man_on(const Men& men, int32_t square) {
    for (int32_t i = 0; i < men.count; ++i)
        if (men.square[i] == square) return i;
    return -1;
}

// Adds the move to a square unless an own man stands there.
void add_move(const Men& men, int32_t man, int32_t to, GenMove* moves, int32_t& n) {
    // The captured man is recorded by its index, which apply_move uses to remove it. -1 means no
    // capture, and the last field -1 means no promotion.
    const int32_t other = man_on(men, to);
    if (other >= 0 && men.colour[other] == men.colour[man]) return;
    moves[n++] = GenMove{static_cast<int8_t>(man), static_cast<int8_t>(to), static_cast<int8_t>(other), -1};
}

void add_pawn_move(int32_t man, int32_t to, int32_t captured, GenMove* moves, int32_t& n) {
    const int32_t rank = to / 8;
    // A move onto the first or last rank yields four moves, promoting to types 4 down to 1.
    if (rank == 0 || rank == 7) {
        for (int8_t promotion = 4; promotion >= 1; --promotion)
            moves[n++] = GenMove{static_cast<int8_t>(man), static_cast<int8_t>(to), static_cast<int8_t>(captured),
                                 promotion};
    } else {
        moves[n++] = GenMove{static_cast<int8_t>(man), static_cast<int8_t>(to), static_cast<int8_t>(captured), -1};
    }
}

}  // namespace

// Moves that leave the mover's own king attacked are kept; start_position drops them by testing
// in_check on the result. A pawn is assumed off the back ranks, which legal rejects, so ahead is
// always on the board.
int32_t generate_moves(const Men& men, int32_t colour, GenMove* moves) {
    const uint64_t occupied = occupancy(men);
    int32_t n = 0;
    for (int32_t i = 0; i < men.count; ++i) {
        if (men.colour[i] != colour) continue;
        const int32_t from = men.square[i];
        const int32_t type = men.type[i];
        if (type == 0) {
            const int32_t step = colour == 0 ? 8 : -8;
            const int32_t ahead = from + step;
            if ((occupied & bit(ahead)) == 0) {
                add_pawn_move(i, ahead, -1, moves, n);
                const int32_t start_rank = colour == 0 ? 1 : 6;
                // Sits inside the single-step test, so a blocked first square also blocks the
                // double step.
                if (from / 8 == start_rank && (occupied & bit(ahead + step)) == 0)
                    add_pawn_move(i, ahead + step, -1, moves, n);
            }
            for (int32_t side_step = -1; side_step <= 1; side_step += 2) {
                // Checks the file so that a pawn on the a- or h-file does not wrap onto the other
                // edge.
                if (!on_board(from % 8 + side_step, ahead / 8)) continue;
                const int32_t target = man_on(men, ahead + side_step);
                if (target >= 0 && men.colour[target] != colour) add_pawn_move(i, ahead + side_step, target, moves, n);
            }
        } else if (type == 1 || type == KING_TYPE) {
            for (const int8_t* t = type == 1 ? knight_targets[from] : king_targets[from]; *t >= 0; ++t)
                add_move(men, i, *t, moves, n);
        } else {
            const int32_t first_dir = type == 2 ? 4 : 0;
            const int32_t last_dir = type == 3 ? 4 : 8;
            for (int32_t d = first_dir; d < last_dir; ++d)
                for (const int8_t* t = ray[from][d]; *t >= 0; ++t) {
                    add_move(men, i, *t, moves, n);
                    // The walk stops at the first occupied square, after add_move has taken it as
                    // a capture or refused it as an own man.
                    if (occupied & bit(*t)) break;
                }
        }
    }
    return n;
}

Men apply_move(const Men& men, const GenMove& move) {
    // The new square is set before the removal, so when the mover's index is above the captured
    // one, the moved square shifts down with it.
    Men after = men;
    after.square[move.man] = move.to;
    if (move.promotion >= 0) after.type[move.man] = move.promotion;
    if (move.captured >= 0) {
        for (int32_t i = move.captured; i + 1 < after.count; ++i) {
            after.square[i] = after.square[i + 1];
            after.type[i] = after.type[i + 1];
            after.colour[i] = after.colour[i + 1];
        }
        --after.count;
    }
    return after;
}

// Lists the empty squares the man could have just left by a move without capture or promotion, for
// settle_predecessors. Captures and promotions enter through the conversion values from smaller
// tables instead. A white pawn on d4 (27) with d3 and d2 empty gives d3 (19) and d2 (11).
int32_t origins_of(const Men& men, uint64_t occupied, int32_t man, int8_t* squares) {
    const int32_t at = men.square[man];
    const int32_t type = men.type[man];
    int32_t n = 0;
    if (type == 0) {
        const int32_t back = men.colour[man] == 0 ? -8 : 8;
        const int32_t origin = at + back;
        const int32_t rank = origin / 8;
        // A pawn never stands on the first or last rank, so one that would have come from there
        // has no origin.
        if (rank == 0 || rank == 7 || (occupied & bit(origin)) != 0) return 0;
        squares[n++] = static_cast<int8_t>(origin);
        const int32_t double_from = men.colour[man] == 0 ? 3 : 4;
        if (at / 8 == double_from && (occupied & bit(origin + back)) == 0)
            squares[n++] = static_cast<int8_t>(origin + back);
    } else if (type == 1 || type == KING_TYPE) {
        for (const int8_t* t = type == 1 ? knight_targets[at] : king_targets[at]; *t >= 0; ++t)
            if ((occupied & bit(*t)) == 0) squares[n++] = *t;
    } else {
        const int32_t first_dir = type == 2 ? 4 : 0;
        const int32_t last_dir = type == 3 ? 4 : 8;
        // Each ray is followed only while its squares are empty, since the slider must have passed
        // through them.
        for (int32_t d = first_dir; d < last_dir; ++d)
            for (const int8_t* t = ray[at][d]; *t >= 0 && (occupied & bit(*t)) == 0; ++t)
                squares[n++] = *t;
    }
    return n;
}
