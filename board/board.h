// The one position the engine works on: the 16x16 mailbox board, the
// square-linked piece lists, the stack of per-half-move records, the Zobrist
// keys, move generation, making and unmaking moves, game status and move text.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "variant.h"

// ---------------------------------------------------------------------------
// Squares and pieces

// square = 16 x (rank + 4) + file; the frame around the 8x8 area is four rows
// deep and eight columns wide, so every knight jump from a playing square
// stays inside the 256 entries.
enum Square : int32_t {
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

inline constexpr int32_t WHITE = 0;
inline constexpr int32_t BLACK = 1;
inline constexpr int32_t BLACK_OFFSET = 6;  // black code = white code + 6

constexpr int32_t square_of(int32_t file, int32_t rank) { return 16 * (rank + 4) + file; }
constexpr int32_t file_of(int32_t square) { return square & 15; }
constexpr int32_t rank_of(int32_t square) { return (square >> 4) - 4; }
constexpr bool is_playing_square(int32_t square) {
    return square >= A1 && square <= H8 && (square & 15) <= 7;
}
// Colour of a man (code 1-12): 0 white, 1 black.
constexpr int32_t colour_of(int32_t piece) { return piece > WHITE_KING ? BLACK : WHITE; }
// Piece kind 1-6 (pawn ... king) of a man of either colour.
constexpr int32_t kind_of(int32_t piece) { return piece > WHITE_KING ? piece - BLACK_OFFSET : piece; }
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
// to the side to move in this record; clock[0] is always White's.
struct PositionRecord {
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

inline constexpr int32_t MAX_PLY = 80;
inline constexpr uint8_t LIST_END = 255;

// The search pushes up to MAX_PLY records above the game's own, and the
// variation walk of the thinking lines a few more; the front ends refuse game
// moves once game_record_full(), so the stack can never be overrun.
inline constexpr int32_t POSITION_STACK_SIZE = MAX_GAME_PLIES + 4 * MAX_PLY;
// Room for the longest pseudo-legal list at every ply, plus the slot a
// generator writes before deciding to keep it.
inline constexpr int32_t MOVES_PER_PLY_BOUND = 320;
inline constexpr int32_t MOVE_STACK_SIZE = (MAX_PLY + 1) * MOVES_PER_PLY_BOUND;

inline uint8_t board[256];
inline uint8_t piece_list[256][2];  // [square][0] previous, [square][1] next
inline int32_t side_to_move;
inline PositionRecord position_stack[POSITION_STACK_SIZE];
inline int32_t game_ply;
inline int32_t search_ply;
inline Move move_stack[MOVE_STACK_SIZE];
inline Move* move_list_start[MAX_PLY + 1];

// The xboard time control, copied into both clocks of record 0 by a set-up.
inline int32_t tc_mode;
inline int32_t tc_moves;
inline int32_t tc_time_ms;
inline int32_t tc_depth;
inline int32_t tc_increment_ms;

inline PositionRecord& current_record() { return position_stack[game_ply]; }
// The counter stops at 255 instead of wrapping, so a game played on in force
// mode past the fifty-move draw keeps reporting it.
inline uint8_t next_fifty_counter(uint8_t counter) { return counter == 255 ? counter : static_cast<uint8_t>(counter + 1); }
inline int32_t king_square(int32_t side) { return piece_list[side][1]; }
// True when one more game move would leave no room for a search above it.
inline bool game_record_full() { return game_ply >= MAX_GAME_PLIES - 1; }

void setup_position_state();
void build_piece_lists();
int32_t root_side();

// ---------------------------------------------------------------------------
// Random numbers and hash keys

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
// A null pointer stands for the null move.
uint64_t update_key_for_move(uint64_t key, const Move* move);
uint64_t update_key_for_packed_move(uint64_t key, uint32_t packed);
uint32_t update_pawn_key_for_move(uint32_t pawn_key, const Move* move);

// The key change of the men of a move, a castling's rook and a pawn taken
// en passant apart: the man leaves its origin, it or its promotion reaches
// the destination, and a man taken there leaves the board. Every move makes
// one, so the table walk is worked out in place.
template <typename Key>
inline Key move_men_keys(const Key (&table)[16][256], Key key, int32_t from, int32_t to, int32_t piece,
                         int32_t captured, int32_t promotion) {
    return key ^ table[piece & 15][from] ^ table[(promotion != EMPTY ? promotion : piece) & 15][to] ^
           table[captured & 15][to];
}

// ---------------------------------------------------------------------------
// Set-up

inline constexpr const char* START_POSITION_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

int32_t set_position_from_fen(const char* text);
void new_game();
void skip_random_numbers();
// The castling step of the FEN reader, given the text after the side
// letter: grants the rights and drops those whose men are not in place.
// The Chess960 build has its own, which also fixes where each castling
// starts.
void read_castling_field(const char* text);
// The blank-separated field of FEN text that starts at or after text.
std::string_view fen_field(const char* text);
// Record 0's castling rights from the letters K, Q, k and q of the field.
void read_castling_letters(const char* text);
// The castling rights that no move can use on this board, the king or the
// rook having left its square: such a right is the same whether held or lost.
int32_t unusable_castling_rights();

// ---------------------------------------------------------------------------
// Making and unmaking moves

void make_move(const Move& move);
void unmake_move(const Move& move);
void make_null_move();
void unmake_null_move();
void push_packed_move_key(uint32_t packed);
void pop_packed_move_key();

// ---------------------------------------------------------------------------
// Attacks and check maps

inline constexpr int32_t knight_dirs[8] = {14, -14, 18, -18, 31, -31, 33, -33};
inline constexpr int32_t king_dirs[8] = {1, -1, 16, -16, 15, -15, 17, -17};
inline constexpr std::span<const int32_t> rook_dirs{king_dirs, 4};
inline constexpr std::span<const int32_t> bishop_dirs{king_dirs + 4, 4};
inline constexpr std::span<const int32_t> queen_dirs{king_dirs, 8};

// Line tables indexed by a difference of two squares. They cover every
// difference of two board indices, not only of playing squares, so no
// lookup can leave them.
inline constexpr int32_t LINE_TABLE_OFFSET = 256;
inline int8_t line_table_storage[4][2 * LINE_TABLE_OFFSET];
inline int8_t* const knight_delta = line_table_storage[0] + LINE_TABLE_OFFSET;
inline int8_t* const bishop_step = line_table_storage[1] + LINE_TABLE_OFFSET;
inline int8_t* const rook_step = line_table_storage[2] + LINE_TABLE_OFFSET;
inline int8_t* const queen_step = line_table_storage[3] + LINE_TABLE_OFFSET;

enum CheckSquareBit : uint8_t {
    CHECK_BY_PAWN = 1,
    CHECK_BY_KNIGHT = 2,
    CHECK_BY_BISHOP = 4,
    CHECK_BY_ROOK = 8,
    CHECK_BY_QUEEN = 16,
};

inline uint8_t check_squares[256];
inline uint8_t discovery_dir[256];

void init_direction_tables();
void compute_check_squares();
int32_t square_attacked_by(int32_t square, int32_t side);
int32_t in_check(int32_t side);
int32_t move_gives_check(const Move* move);

// ---------------------------------------------------------------------------
// Move generation

// Each generator fills the list of ply search_ply (which must be below
// MAX_PLY) and sets the start of the next one.
void generate_moves();
void generate_captures();
void generate_checks();
void generate_evasions();
void generate_legal_moves();
// The castling moves of the side to move, with their check flags, written
// from out on; returns the end. A caller that has found the side to move
// not in check says so and spares the test. The Chess960 build has its own.
Move* generate_castling_moves(Move* out, bool known_not_in_check);

// ---------------------------------------------------------------------------
// Game status and the legal-move list

enum GameStatus : int32_t {
    STATUS_RUNNING = 0,
    STATUS_FIFTY_MOVES = 1,
    STATUS_REPETITION = 2,
    STATUS_INSUFFICIENT_MATERIAL = 3,
    STATUS_STALEMATE = 4,
    STATUS_MATE = 6,
};

inline constexpr int32_t LEGAL_MOVE_LIST_SIZE = 512;
inline Move legal_move_list[LEGAL_MOVE_LIST_SIZE];
// The board and key of the position whose moves legal_move_list holds: the
// game position, which a move received while a search runs is read against
// although the board then stands on a node of the search.
inline uint8_t legal_list_board[256];
inline uint64_t legal_list_key;

int32_t is_mate_status(int32_t status);
int32_t is_threefold_repetition();
int32_t game_status();
void collect_legal_moves();

// ---------------------------------------------------------------------------
// Move text

inline Move user_move;
// Buffer sizes of the text writers: a move in coordinates or SAN, a clock
// text, and a principal variation in SAN (pv_to_san never writes more).
inline constexpr int32_t MOVE_TEXT_SIZE = 8;
inline constexpr int32_t TIME_TEXT_SIZE = 32;
inline constexpr int32_t PV_SAN_TEXT_SIZE = 4096;
inline char pv_san_text[PV_SAN_TEXT_SIZE];

char* square_name(int32_t square, char* buffer);
// The Chess960 build has its own move_to_string and parse_move.
char* move_to_string(Move move, char* buffer);
// The coordinate text of a move that both move writers share: the null move,
// or the two squares and a promotion letter.
char* write_square_move(Move move, char* buffer);
// The first move of legal_move_list that a coordinate text names, or nullptr.
const Move* find_square_move(const char* text);
void print_move(Move move);
int32_t parse_move(const char* text);
// What parse_move prints when no legal move matches: the legal moves, the
// board and the hash key.
void print_illegal_move_report();
void print_board();
void print_board_of(const uint8_t* squares);
char* format_time(int64_t ms, char* buffer);

char* move_to_san(Move move, char* buffer);
char* pv_to_san(char* buffer);
int32_t play_san_move(const char* text);
