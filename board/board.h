// The one position the engine works on: squares and men, the move record,
// the 16x16 mailbox board, the square-linked piece lists and the stack of
// per-half-move records. Keys, attacks, move generation, making moves, FEN,
// game status and text each have a header of their own beside this one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "variant.h"

// ---------------------------------------------------------------------------
// Squares and pieces

// square = 16 x (rank + 4) + file; the frame around the 8x8 area is four rows
// deep and eight columns wide, so every knight jump from a playing square
// stays inside the 256 entries. Squares are integers, as moves and walks
// reach them by adding steps.
using Square = int32_t;
enum SquareName : Square {
    A1 = 64, B1, C1, D1, E1, F1, G1, H1,
    A2 = 80, B2, C2, D2, E2, F2, G2, H2,
    A3 = 96, B3, C3, D3, E3, F3, G3, H3,
    A4 = 112, B4, C4, D4, E4, F4, G4, H4,
    A5 = 128, B5, C5, D5, E5, F5, G5, H5,
    A6 = 144, B6, C6, D6, E6, F6, G6, H6,
    A7 = 160, B7, C7, D7, E7, F7, G7, H7,
    A8 = 176, B8, C8, D8, E8, F8, G8, H8,
};

enum PieceCode : int32_t {
    EMPTY = 0,
    WHITE_PAWN, WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK, WHITE_QUEEN, WHITE_KING,
    BLACK_PAWN, BLACK_KNIGHT, BLACK_BISHOP, BLACK_ROOK, BLACK_QUEEN, BLACK_KING,
    OFF_BOARD,
};

// The kinds of men, whatever their colour: a white man's code is its kind.
enum PieceKind : int32_t { PAWN = 1, KNIGHT, BISHOP, ROOK, QUEEN, KING };
static_assert(int32_t{WHITE_PAWN} == PAWN && int32_t{WHITE_KING} == KING, "a white man's code is its kind");

// A side, the index of its half of every pair of per-side values; the
// other side is 1 - side.
using Colour = int32_t;
inline constexpr Colour WHITE = 0;
inline constexpr Colour BLACK = 1;
inline constexpr int32_t BLACK_OFFSET = 6;  // black code = white code + 6

constexpr Square square_of(int32_t file, int32_t rank) { return 16 * (rank + 4) + file; }
constexpr int32_t file_of(Square square) { return square & 15; }
constexpr int32_t rank_of(Square square) { return (square >> 4) - 4; }
constexpr bool is_playing_square(Square square) {
    return square >= A1 && square <= H8 && (square & 15) <= 7;
}
// Colour of a man (code 1-12).
constexpr Colour colour_of(int32_t piece) { return piece > WHITE_KING ? BLACK : WHITE; }
// The kind of a man of either colour; 0 for no man.
constexpr PieceKind kind_of(int32_t piece) {
    return static_cast<PieceKind>(piece > WHITE_KING ? piece - BLACK_OFFSET : piece);
}
constexpr bool is_man(int32_t code) { return code >= WHITE_PAWN && code <= BLACK_KING; }

inline constexpr std::array<uint8_t, 256> board_to_64 = [] {
    std::array<uint8_t, 256> t{};
    for (int32_t s = 0; s < 256; ++s)
        if (is_playing_square(s)) t[s] = static_cast<uint8_t>(8 * rank_of(s) + file_of(s));
    return t;
}();

inline constexpr std::array<uint8_t, 64> sq64_to_board = [] {
    std::array<uint8_t, 64> t{};
    for (int32_t n = 0; n < 64; ++n) t[n] = static_cast<uint8_t>(16 * (n / 8 + 4) + n % 8);
    return t;
}();

// ---------------------------------------------------------------------------
// Moves

enum MoveKind : uint8_t {
    KIND_NORMAL = 0,
    KIND_WHITE_OO = 1,
    KIND_WHITE_OOO = 2,
    KIND_BLACK_OO = 4,
    KIND_BLACK_OOO = 8,
    KIND_EN_PASSANT = 16,
};

// Bits of PositionRecord::castling_lost; the same values as the castling kinds.
enum CastlingBit : uint8_t {
    LOST_WHITE_OO = 1,
    LOST_WHITE_OOO = 2,
    LOST_BLACK_OO = 4,
    LOST_BLACK_OOO = 8,
    LOST_ALL = 15,
};

struct Move {
    uint8_t from;
    uint8_t to;
    uint8_t piece;
    uint8_t captured;
    uint8_t promotion;
    uint8_t kind;
    uint8_t gives_check;
    int32_t score;
};

constexpr bool is_castling(const Move& m) {
    constexpr uint32_t castling_kinds =
        1u << KIND_WHITE_OO | 1u << KIND_WHITE_OOO | 1u << KIND_BLACK_OO | 1u << KIND_BLACK_OOO;
    return m.kind <= KIND_BLACK_OOO && ((castling_kinds >> m.kind) & 1) != 0;
}

// ---------------------------------------------------------------------------
// Clocks and position records

enum TimeControlMode : int32_t {
    TC_TIME_INCREMENT = 0,
    TC_FIXED_TIME = 1,
    TC_FIXED_DEPTH = 2,
    TC_INFINITE = 3,
    TC_MOVES_PER_CONTROL = 4,
};

struct TimeControl {
    int32_t mode;
    int32_t moves;
    int32_t time_ms;
    int32_t depth;
    int32_t increment_ms;
};

// Index 0 of the side-relative pairs (material, pawns, men, pst_sum) belongs
// to the side to move in this record; clock[0] is always White's. Aligned to
// a cache line, a record is 128 bytes: it is found from game_ply by a shift,
// and every field that making a move writes lies in its first line.
struct alignas(64) PositionRecord {
    uint64_t hash_key;
    uint32_t pawn_key;
    Move move_played;
    uint8_t fifty_counter;
    uint8_t castling_lost;
    uint8_t ep_square;
    uint8_t enemy_threat_sq[3];
    uint8_t enemy_threat_val[3];
    uint8_t own_threat_sq[3];
    uint8_t own_threat_val[3];
    int32_t material[2];
    uint8_t pawns[2];
    uint8_t men[2];
    int32_t pst_sum[2];
    TimeControl clock[2];
};
static_assert(sizeof(PositionRecord) == 128 && offsetof(PositionRecord, clock) <= 64,
              "a record is found by a shift and its moving fields share a line");

inline constexpr int32_t MAX_PLY = 80;
inline constexpr uint8_t LIST_END = 255;

// The search pushes up to MAX_PLY records above the game's own, and the
// variation walk of the thinking lines a few more; a game move made with
// make_game_move never takes the game past MAX_GAME_PLIES records, so the
// stack can never be overrun.
inline constexpr int32_t POSITION_STACK_SIZE = MAX_GAME_PLIES + 4 * MAX_PLY;

inline uint8_t board[256];
inline uint8_t piece_list[256][2];  // [square][0] previous, [square][1] next
inline Colour side_to_move;
inline PositionRecord position_stack[POSITION_STACK_SIZE];
inline int32_t game_ply;
inline int32_t search_ply;
// Half-moves since the last set-up that the record no longer holds: they were
// dropped when it filled (compact_game_record).
inline int32_t dropped_plies;

inline PositionRecord& current_record() { return position_stack[game_ply]; }
// The counter stops at 255 instead of wrapping, so a game played on in force
// mode past the fifty-move draw keeps reporting it.
inline uint8_t next_fifty_counter(uint8_t counter) { return counter == 255 ? counter : static_cast<uint8_t>(counter + 1); }
inline Square king_square(Colour side) { return piece_list[side][1]; }
// True when one more game move would leave no room for a search above it.
inline bool game_record_full() { return game_ply >= MAX_GAME_PLIES - 1; }
// Half-moves played since the last set-up, the dropped ones included.
inline int64_t game_plies() { return int64_t{dropped_plies} + game_ply; }

// Record 0, the piece lists and the ply counters from the board and the side
// to move. The clocks of record 0 are left as they were: the front ends
// start them.
void setup_position_state();
void build_piece_lists();
Colour root_side();

// A game of any length fits the record: once it is full, only the records
// that the rules still read stay, those since the last capture, pawn move or
// castling (the repetition test and the fifty-move count look no further
// back), moved down to the bottom of the stack. Moves before them can no
// longer be taken back.
void compact_game_record();
// Makes a move of the game itself, outside any search, compacting the record
// first when it is full.
void make_game_move(Move m);
void unmake_game_move(const Move& m);

// The board diagram, of the board or of another 256-square array.
void print_board();
void print_board_of(const uint8_t* squares);
