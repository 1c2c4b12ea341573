/*
 * Answers attack questions on the 16x16 mailbox board by walking rays from a square until the
 * first non-empty byte, a man or the frame. init_direction_tables fills the difference-indexed
 * step tables once, and move_gives_check reads them to tell a direct check (1) from an uncovered
 * one (2). compute_check_squares rebuilds the shared check_squares and discovery_dir maps from the
 * current board and side to move, so they hold only for the position it last ran on.
 * square_attacked_by and in_check return the code of an attacker, trying pawns, then knights and
 * king, then diagonals, then straight lines.
 */
#include <cstdlib>
#include <cstring>
#include <utility>

#include "board/attack.h"
#include "board/board.h"
#include "board/precondition.h"

namespace {

// A 0x88 test after taking away the four frame rows below rank 1: over 0 to 255 it holds exactly
// for the playing squares, since squares below A1 go negative and set bit 7.
bool playing_by_mask(Square s) { return ((s - 64) & 0x88) == 0; }

int32_t own_code(Colour side, int32_t white_code) { return side == WHITE ? white_code : white_code + BLACK_OFFSET; }

// Marks one line out of the enemy king: squares from which a slider of the
// line would check, and the own man whose leaving would uncover a check.
// The squares are bytes, as the maps have 256 entries: the compiler then
// sees every index inside them.
template <int32_t D>
void mark_line(Square king, uint8_t line_bits, Colour side, int32_t slider, int32_t queen) {
    constexpr uint8_t step = static_cast<uint8_t>(D);
    uint8_t s = static_cast<uint8_t>(king + D);
    int32_t code;
    // Squares are bytes, so stepping wraps modulo 256 and the index never leaves the map.
    for (; (code = board[s]) == EMPTY; s = static_cast<uint8_t>(s + step)) check_squares[s] |= line_bits;
    if (code == OFF_BOARD) return;
    // A man of the king's side: a slider capturing it lands on the line and checks, and nothing
    // past it can be reached.
    if (colour_of(code) != side) {
        check_squares[s] |= line_bits;
        return;
    }
    // An own man blocks the line; if the first man behind it is an own slider of this line or
    // queen, it can uncover check, and discovery_dir keeps the unsigned step, e.g. 16 on a file.
    uint8_t behind = static_cast<uint8_t>(s + step);
    while ((code = board[behind]) == EMPTY) behind = static_cast<uint8_t>(behind + step);
    if (code == slider || code == queen) discovery_dir[s] = static_cast<uint8_t>(D < 0 ? -D : D);
}

// The fold unrolls the eight knight offsets with constant indices.
template <size_t... I>
void mark_knight_squares(Square king, std::index_sequence<I...>) {
    ((check_squares[king + knight_dirs[I]] |= CHECK_BY_KNIGHT), ...);
}

template <size_t... I>
void mark_lines(Square king, Colour side, std::index_sequence<I...>) {
    const int32_t queen = own_code(side, WHITE_QUEEN);
    constexpr uint8_t diagonal_bits = CHECK_BY_BISHOP | CHECK_BY_QUEEN;
    constexpr uint8_t straight_bits = CHECK_BY_ROOK | CHECK_BY_QUEEN;
    // king_dirs holds the four straight directions before the four diagonal ones.
    (mark_line<king_dirs[I]>(king, I < 4 ? straight_bits : diagonal_bits, side,
                             own_code(side, I < 4 ? WHITE_ROOK : WHITE_BISHOP), queen),
     ...);
}

bool first_man_on_ray_is(Square from, int32_t d, int32_t code_a, int32_t code_b) {
    int32_t s = from + d;
    while (board[s] == EMPTY) s += d;
    return board[s] == code_a || board[s] == code_b;
}

}  // namespace

void init_direction_tables() {
    std::memset(line_table_storage, 0, sizeof line_table_storage);
    // knight_dirs holds each jump with both signs, so all eight knight differences become nonzero.
    for (int32_t d : knight_dirs) knight_delta[-d] = static_cast<int8_t>(-d);
    for (int32_t a = 0; a < 256; ++a) {
        if (!playing_by_mask(a)) continue;
        for (int32_t d : bishop_dirs)
            for (int32_t b = a + d; b >= 0 && b < 256 && playing_by_mask(b); b += d) {
                // Indexed by target minus origin, the entry is the step from origin toward target:
                // a = E8 (180), d = -17 reaches B5 (129), so bishop_step[51] = 17, and steps of 17
                // from B5 pass C6 and D7 to E8.
                bishop_step[a - b] = static_cast<int8_t>(-d);
                queen_step[a - b] = static_cast<int8_t>(-d);
            }
        for (int32_t d : rook_dirs)
            for (int32_t b = a + d; b >= 0 && b < 256 && playing_by_mask(b); b += d) {
                rook_step[a - b] = static_cast<int8_t>(-d);
                queen_step[a - b] = static_cast<int8_t>(-d);
            }
    }
}

void compute_check_squares() {
    // Two halves, which compile to vector stores rather than a string store.
    std::memset(check_squares + 64, 0, 64);
    std::memset(check_squares + 128, 0, 64);
    std::memset(discovery_dir + 64, 0, 64);
    std::memset(discovery_dir + 128, 0, 64);
    // The maps are for the side to move checking the other side's king.
    const Colour side = side_to_move;
    const int32_t king = king_square(1 - side);
    if (side == WHITE) {
        // A white pawn checks from one rank below diagonally; a black one from one rank above.
        check_squares[king - 17] |= CHECK_BY_PAWN;
        check_squares[king - 15] |= CHECK_BY_PAWN;
    } else {
        check_squares[king + 17] |= CHECK_BY_PAWN;
        check_squares[king + 15] |= CHECK_BY_PAWN;
    }
    mark_knight_squares(king, std::make_index_sequence<8>{});
    mark_lines(king, side, std::make_index_sequence<8>{});
}

namespace {

// The attack tests read the board at fixed offsets from the square's byte,
// each one compare with the side's codes as constants.
template <int32_t D>
bool first_man_is(const uint8_t* at, int32_t code_a, int32_t code_b) {
    const uint8_t* p = at + D;
    while (*p == EMPTY) p += D;
    return *p == code_a || *p == code_b;
}

template <Colour Side, size_t... I>
int32_t jumper_attacking(const uint8_t* at, std::index_sequence<I...>) {
    constexpr int32_t knight = Side == WHITE ? WHITE_KNIGHT : BLACK_KNIGHT;
    constexpr int32_t king = Side == WHITE ? WHITE_KING : BLACK_KING;
    int32_t found = 0;
    (void)(((found = at[knight_dirs[I]] == knight ? knight : at[king_dirs[I]] == king ? king : 0) != 0) || ...);
    return found;
}

template <Colour Side, size_t First, size_t... I>
bool slider_attacking(const uint8_t* at, int32_t slider, std::index_sequence<I...>) {
    constexpr int32_t queen = Side == WHITE ? WHITE_QUEEN : BLACK_QUEEN;
    // A queen counts on every line, so attacked_by returns the line's slider code even when the
    // attacker is a queen.
    return (first_man_is<king_dirs[First + I]>(at, slider, queen) || ...);
}

template <Colour Side>
int32_t attacked_by(Square square) {
    const uint8_t* const at = board + square;
    constexpr int32_t pawn = Side == WHITE ? WHITE_PAWN : BLACK_PAWN;
    constexpr int32_t behind = Side == WHITE ? -1 : 1;
    if (at[behind * 15] == pawn || at[behind * 17] == pawn) return pawn;
    if (const int32_t jumper = jumper_attacking<Side>(at, std::make_index_sequence<8>{}); jumper != 0) return jumper;
    constexpr int32_t bishop = Side == WHITE ? WHITE_BISHOP : BLACK_BISHOP;
    constexpr int32_t rook = Side == WHITE ? WHITE_ROOK : BLACK_ROOK;
    // king_dirs holds the four straight directions before the four diagonal ones.
    if (slider_attacking<Side, 4>(at, bishop, std::make_index_sequence<4>{})) return bishop;
    if (slider_attacking<Side, 0>(at, rook, std::make_index_sequence<4>{})) return rook;
    return 0;
}

}  // namespace

int32_t square_attacked_by(Square square, Colour side) {
    check_precondition(is_playing_square(square), "square_attacked_by takes a square of the board");
    // Any side other than BLACK is taken as White.
    return side == BLACK ? attacked_by<BLACK>(square) : attacked_by<WHITE>(square);
}

int32_t in_check(Colour side) { return square_attacked_by(king_square(side), side ^ 1); }

// side_to_move is the mover, so the board is read before the move; 1 is a check from the target, 2
// one uncovered from behind the origin, 0 none.
int32_t move_gives_check(const Move* move) {
    const Move& m = *move;
    const Colour side = side_to_move;
    const int32_t enemy_king_code = own_code(1 - side, WHITE_KING);
    const int32_t king = king_square(1 - side);
    const int32_t d_to = king - m.to;

    int32_t line = 0;
    switch (m.piece) {
        case WHITE_PAWN:
            // d_to is king minus target: a pawn to d7 (163) against a king on e8 (180) gives 17.
            if (d_to == 15 || d_to == 17) return 1;
            break;
        case BLACK_PAWN:
            if (d_to == -15 || d_to == -17) return 1;
            break;
        case WHITE_KNIGHT:
        case BLACK_KNIGHT:
            // A knight to f6 (149) against e8 (180) gives 31, a knight jump.
            if (knight_delta[d_to] != 0) return 1;
            break;
        case WHITE_BISHOP:
        case BLACK_BISHOP: line = bishop_step[d_to]; break;
        case WHITE_ROOK:
        case BLACK_ROOK: line = rook_step[d_to]; break;
        case WHITE_QUEEN:
        case BLACK_QUEEN: line = queen_step[d_to]; break;
        default: break;
    }
    // line is the step from the target toward the king, 0 off the man's lines; the walk requires
    // an empty path.
    if (line != 0) {
        int32_t s = m.to + line;
        while (board[s] == EMPTY) s += line;
        if (board[s] == enemy_king_code) return 1;
    }

    const int32_t d_from = king - m.from;
    const int8_t* const tables[2] = {bishop_step, rook_step};
    const int32_t white_sliders[2] = {WHITE_BISHOP, WHITE_ROOK};
    for (int32_t t = 0; t < 2; ++t) {
        const int32_t u = tables[t][d_from];
        // A man that stays on its half-line out of the king uncovers nothing.
        if (u == 0 || u == tables[t][d_to]) continue;
        int32_t s = m.from + u;
        while (board[s] == EMPTY) s += u;
        // Only when the king is the first man seen from the origin can leaving uncover it.
        if (board[s] != enemy_king_code) continue;
        // The man behind must be the mover's own, of this line's kind or a queen.
        if (first_man_on_ray_is(m.from, -u, own_code(side, white_sliders[t]), own_code(side, WHITE_QUEEN)))
            return 2;
    }
    return 0;
}
