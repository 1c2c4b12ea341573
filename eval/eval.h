// Static evaluation: the fixed tables every score rests on, the per-square
// attack bytes and the exchange table built from them.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "board/board.h"
#include "variant.h"

// ---------------------------------------------------------------------------
// Piece values, in 1/128 pawn

inline constexpr int32_t PAWN_VALUE = 128;
inline constexpr int32_t KNIGHT_VALUE = kRelease043 ? 384 : 416;
inline constexpr int32_t BISHOP_VALUE = kRelease043 ? 384 : 416;
inline constexpr int32_t ROOK_VALUE = kRelease043 ? 640 : 645;
inline constexpr int32_t QUEEN_VALUE = kRelease043 ? 1152 : 1248;
inline constexpr int32_t KING_VALUE = 10000;

inline constexpr int32_t piece_value[13] = {
    0,          PAWN_VALUE,   KNIGHT_VALUE, BISHOP_VALUE, ROOK_VALUE,  QUEEN_VALUE, KING_VALUE,
    PAWN_VALUE, KNIGHT_VALUE, BISHOP_VALUE, ROOK_VALUE,   QUEEN_VALUE, KING_VALUE,
};

// Coarse values of the exchange table.
inline constexpr uint8_t piece_pawn_units[13] = {0, 1, 3, 3, 5, 10, 100, 1, 3, 3, 5, 10, 100};

// ---------------------------------------------------------------------------
// Square tables

inline constexpr std::array<int32_t, 256> square_flip = [] {
    std::array<int32_t, 256> t{};
    for (int32_t s = 0; s < 256; ++s) t[s] = s ^ 0xF0;
    return t;
}();

// 1 on the squares of a1's colour (dark), 0 on the others and off the board.
inline constexpr std::array<uint8_t, 256> square_colour = [] {
    std::array<uint8_t, 256> t{};
    for (int32_t s = 0; s < 256; ++s)
        if (is_playing_square(s)) t[s] = (file_of(s) + rank_of(s)) % 2 == 0 ? 1 : 0;
    return t;
}();

// Piece-square tables by piece code and square. Rows 1-6 are fixed data,
// rows 7-12 are filled by init_black_pst.
extern std::array<std::array<int8_t, 256>, 13> pst;
extern const std::array<int8_t, 256> king_endgame_pst;

// King distance. Release 0.4.8 indexes it by the difference of the two
// squares; release 0.4.3 keeps every pair of the 256 squares, frame included.
// The difference table covers every difference of two board indices.
inline constexpr int32_t DISTANCE_OFFSET = 256;
inline uint8_t distance_by_delta[2 * DISTANCE_OFFSET];
inline uint8_t distance_by_pair[kRelease043 ? 256 : 1][256];

inline int32_t distance(int32_t a, int32_t b) {
    if constexpr (kRelease043) return distance_by_pair[a & 255][b & 255];
    return distance_by_delta[a - b + DISTANCE_OFFSET];
}

// ---------------------------------------------------------------------------
// Attack bytes: bits 0-2 count the attackers, bits 3-7 tell their kinds.

enum AttackBits : uint8_t {
    ATTACK_COUNT_MASK = 7,
    ATTACK_PAWN = 8,
    ATTACK_MINOR = 16,
    ATTACK_ROOK = 32,
    ATTACK_QUEEN = 64,
    ATTACK_KING = 128,
};

inline uint8_t white_attacks[256];
inline uint8_t black_attacks[256];

// Least valuable attacker, by the kind bits (attack byte >> 3).
inline constexpr std::array<uint8_t, 32> lva_value = [] {
    std::array<uint8_t, 32> t{};
    constexpr uint8_t kind_values[5] = {1, 3, 5, 10, 100};
    for (int32_t i = 0; i < 32; ++i) {
        t[i] = 10;
        for (int32_t k = 0; k < 5; ++k)
            if (i & (1 << k)) {
                t[i] = kind_values[k];
                break;
            }
    }
    return t;
}();

// The attack byte after its least valuable attacker has been taken away.
inline constexpr std::array<uint8_t, 256> lva_remove = [] {
    std::array<uint8_t, 256> t{};
    for (int32_t byte = 0; byte < 256; ++byte) {
        const int32_t count = byte & ATTACK_COUNT_MASK;
        if (count == 0) continue;
        int32_t kinds = byte >> 3;
        const int32_t kind_count = std::popcount(static_cast<uint32_t>(kinds));
        if (count <= kind_count) kinds &= kinds - 1;  // the lowest kind leaves
        t[byte] = static_cast<uint8_t>((kinds << 3) | (count - 1));
    }
    t[255] = 0;
    return t;
}();

// Pawns a man of a code loses on a square with the given attack bytes.
inline uint8_t exchange_table[13][256][256];

// The exchange table's entry. The large table is read only for a man both
// attacked and defended; the other entries are known without it.
inline int32_t exchange_loss(int32_t piece, int32_t white_byte, int32_t black_byte) {
    const bool white_man = piece <= WHITE_KING;
    if (((white_man ? black_byte : white_byte) & ATTACK_COUNT_MASK) == 0) return 0;
    if (((white_man ? white_byte : black_byte) & ATTACK_COUNT_MASK) == 0) return piece_pawn_units[piece];
    return exchange_table[piece][white_byte][black_byte];
}

int32_t see_from_attack_masks(int32_t piece, int32_t white_byte, int32_t black_byte);
void init_exchange_table();
void init_black_pst();
void init_distance_table();

// ---------------------------------------------------------------------------
// Arithmetic and side helpers

// value / 2^shift rounded toward minus infinity, spelled out so that the
// rounding does not rest on how a shift of a negative number behaves.
constexpr int32_t floor_div_pow2(int32_t value, int32_t shift) {
    const int32_t divisor = 1 << shift;
    const int32_t quotient = value / divisor;
    return value < 0 && quotient * divisor != value ? quotient - 1 : quotient;
}

// One rank toward the side's promotion rank.
constexpr int32_t forward(int32_t side) { return side == WHITE ? 16 : -16; }
// Rank 0-7 counted from the side's own back rank.
constexpr int32_t relative_rank(int32_t side, int32_t square) {
    return side == WHITE ? rank_of(square) : 7 - rank_of(square);
}
// Calls term with the side as a compile-time constant (an integral_constant
// that converts to the side), so that the colour tests of each of the two
// copies fold away.
inline constexpr std::integral_constant<int32_t, WHITE> WHITE_SIDE{};
inline constexpr std::integral_constant<int32_t, BLACK> BLACK_SIDE{};
template <typename Term>
decltype(auto) with_side(int32_t side, Term&& term) {
    if (side == WHITE) return term(WHITE_SIDE);
    return term(BLACK_SIDE);
}
// The side's code of a white piece code.
constexpr int32_t own_piece(int32_t side, int32_t white_code) {
    return side == WHITE ? white_code : white_code + BLACK_OFFSET;
}
constexpr bool is_piece_of(int32_t code, int32_t side) {
    return side == WHITE ? code >= WHITE_PAWN && code <= WHITE_KING : code >= BLACK_PAWN && code <= BLACK_KING;
}
// The square as the side sees it, so white's tables serve both sides.
constexpr int32_t side_square(int32_t side, int32_t square) { return side == WHITE ? square : square ^ 0xF0; }
inline uint8_t* attacks_of(int32_t side) { return side == WHITE ? white_attacks : black_attacks; }

// ---------------------------------------------------------------------------
// Square sets: bit 8 * file + rank for each playing square, a file to a
// byte, so that the board's ranks fold into sets and sets unfold into a
// rank's bytes with shifts alone.

using SquareSet = uint64_t;

inline constexpr SquareSet RANK_1_SET = 0x0101010101010101;
inline constexpr SquareSet RANK_8_SET = RANK_1_SET << 7;
inline constexpr SquareSet LIGHT_SET = 0x55AA55AA55AA55AA;

constexpr int32_t set_index(int32_t square) { return 8 * file_of(square) + rank_of(square); }
constexpr SquareSet set_of(int32_t square) { return SquareSet{1} << set_index(square); }
constexpr int32_t square_of_index(int32_t n) { return square_of(n >> 3, n & 7); }

// Whether the target has a population count instruction: the base x86-64
// instruction set lacks one, and the library's count then is a call.
#ifdef __POPCNT__
inline constexpr bool kPopcountInstruction = true;
#else
inline constexpr bool kPopcountInstruction = false;
#endif

// Counts of squares. Without the instruction: sums of 2, 4 and 8 bits
// gathered by one multiplication into the top byte.
constexpr int32_t count_of(SquareSet s) {
    if constexpr (kPopcountInstruction) return std::popcount(s);
    s -= (s >> 1) & 0x5555555555555555;
    s = (s & 0x3333333333333333) + ((s >> 2) & 0x3333333333333333);
    s = (s + (s >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<int32_t>((s * 0x0101010101010101) >> 56);
}
// The same for a set of at most fifteen squares: the sixteen 4-bit sums
// gather into the top four bits.
constexpr int32_t count_of_few(SquareSet s) {
    if constexpr (kPopcountInstruction) return std::popcount(s);
    s -= (s >> 1) & 0x5555555555555555;
    s = (s & 0x3333333333333333) + ((s >> 2) & 0x3333333333333333);
    return static_cast<int32_t>((s * 0x1111111111111111) >> 60);
}

// Swaps the bits of x under mask with those shift places above them.
constexpr uint64_t swap_bits(uint64_t x, uint64_t mask, int32_t shift) {
    const uint64_t t = (x ^ (x >> shift)) & mask;
    return x ^ t ^ (t << shift);
}

// Swaps the bits of a under mask << shift with the bits of b under mask; a
// word, or a vector of words, each swapped alike.
template <typename Words>
constexpr void swap_between(Words& a, Words& b, uint64_t mask, int32_t shift) {
    const Words t = ((a >> shift) ^ b) & mask;
    a ^= t << shift;
    b ^= t;
}

// The squares of each code on the board (EMPTY's are the empty ones) and
// the occupied squares, read from the board.
struct MenSets {
    SquareSet by_code[13];
    SquareSet occupied;
    SquareSet by_side[2];
};
MenSets men_sets();

// ---------------------------------------------------------------------------
// Static evaluation

// Sums of material that identify endgames.
inline constexpr int32_t MINOR_VALUE = KNIGHT_VALUE;
inline constexpr int32_t ROOK_AND_PAWN = ROOK_VALUE + PAWN_VALUE;
inline constexpr int32_t ROOK_AND_MINOR = ROOK_VALUE + MINOR_VALUE;
// Non-pawn material of both sides at and above which only the middlegame
// score counts, and at and below which only the endgame score counts.
inline constexpr int32_t MIDDLEGAME_MATERIAL = 4608;
inline constexpr int32_t ENDGAME_MATERIAL = 3328;

inline int32_t base_score_at_ply[MAX_PLY];
inline int32_t eval_at_ply[MAX_PLY];
inline int32_t king_safety_at_ply[2][MAX_PLY];  // [0] white king, [1] black king

enum EvalWeight : int32_t {
    WEIGHT_MOBILITY = 0,
    WEIGHT_KING_SAFETY = 1,
    WEIGHT_PAWN_STRUCTURE = 2,
    WEIGHT_CENTRE = 3,
    WEIGHT_DEVELOPMENT = 4,
};
// The king-safety weight follows playing_style; every evaluation that
// scores the king attack sets it. Release 0.4.3 weighs the centre twice.
inline int32_t eval_weights[5] = {2, 2, 1, kRelease043 ? 2 : 1, 1};

// Bits of PieceCounts::bishop_colours.
enum BishopColours : int32_t { LIGHT_BISHOP = 1, DARK_BISHOP = 2, BOTH_BISHOPS = 3 };

// What the walk over one side's men finds besides the attack bytes.
struct PieceCounts {
    int32_t queens;
    int32_t rooks;
    int32_t bishops;
    int32_t knights;
    int32_t bishop_colours;
    int32_t mobility;
    int32_t bad_bishops;
    int32_t seventh_rank;
    int32_t rooks_near_king;  // middlegame bonus of rooks on open files beside the enemy king
    SquareSet attacked;       // the squares the side attacks
};

// Static score of the position for the side to move, in 1/128 pawn. Leaves
// the attack bytes of the position and the per-ply records of search_ply.
int32_t evaluate();

// ---------------------------------------------------------------------------
// Pawn structure and the pawn hash table

// Lists of squares end at the first 0 when they are not full.
struct PawnHashEntry {
    uint32_t key;
    uint8_t isolated_w[4];
    uint8_t doubled_w[4];
    uint8_t backward_w[4];
    uint8_t passed_w[8];
    uint8_t isolated_b[4];
    uint8_t doubled_b[4];
    uint8_t backward_b[4];
    uint8_t passed_b[8];
    uint8_t pawn_files_w;
    uint8_t pawn_files_b;
    // Sixteen bits, since a set-up may hold more pawns than a game can.
    int16_t storm_kingside_w;
    int16_t storm_kingside_b;
    int16_t storm_queenside_w;
    int16_t storm_queenside_b;
    int8_t min_file_w;
    int8_t max_file_w;
    int8_t min_file_b;
    int8_t max_file_b;
    int16_t chain_w;
    int16_t chain_b;
    uint8_t centre_type;
    uint8_t light_pawns_w;
    uint8_t dark_pawns_w;
    uint8_t light_pawns_b;
    uint8_t dark_pawns_b;
    uint8_t light_centre_pawns_w;
    uint8_t dark_centre_pawns_w;
    uint8_t light_centre_pawns_b;
    uint8_t dark_centre_pawns_b;
};

inline constexpr int32_t PAWN_HASH_SIZE = kRelease043 ? 32768 : 16384;
inline PawnHashEntry pawn_hash[PAWN_HASH_SIZE];

PawnHashEntry* pawn_hash_probe(uint32_t key);
// Starts loading the entry a position's evaluation will probe; an entry may
// straddle two cache lines. Always inlined, or the compiler drops the call.
[[gnu::always_inline]] inline void pawn_hash_prefetch(uint32_t key) {
    const char* const entry = reinterpret_cast<const char*>(&pawn_hash[key & (PAWN_HASH_SIZE - 1)]);
    __builtin_prefetch(entry);
    __builtin_prefetch(entry + sizeof(PawnHashEntry) - 1);
}
PawnHashEntry* pawn_hash_store(uint32_t key, const PawnHashEntry& values);
// Analyses the pawns on the board and stores the result under the current
// record's pawn key.
PawnHashEntry* evaluate_pawns();

inline const uint8_t* isolated_pawns(const PawnHashEntry& e, int32_t side) {
    return side == WHITE ? e.isolated_w : e.isolated_b;
}
inline const uint8_t* doubled_pawns(const PawnHashEntry& e, int32_t side) {
    return side == WHITE ? e.doubled_w : e.doubled_b;
}
inline const uint8_t* backward_pawns(const PawnHashEntry& e, int32_t side) {
    return side == WHITE ? e.backward_w : e.backward_b;
}
inline const uint8_t* passed_pawns(const PawnHashEntry& e, int32_t side) {
    return side == WHITE ? e.passed_w : e.passed_b;
}
inline int32_t pawn_files(const PawnHashEntry& e, int32_t side) {
    return side == WHITE ? e.pawn_files_w : e.pawn_files_b;
}

// The side's pawn-structure sum, pawn chains included.
int32_t pawn_structure_score(int32_t side, const PawnHashEntry& e, const PieceCounts& enemy);

struct PassedPawnScore {
    int32_t value;    // before the reduction by a quarter
    int32_t endgame;  // king proximity and outside king, straight into the endgame score
};
PassedPawnScore passed_pawn_score(int32_t side, const PawnHashEntry& e, const PieceCounts counts[2]);
// Both sides in one call, for the evaluation: the structure white's less
// black's, the passed pawns each side's.
int32_t pawn_structure_balance(const PawnHashEntry& e, const PieceCounts counts[2]);
void passed_pawn_scores(const PawnHashEntry& e, const PieceCounts counts[2], PassedPawnScore scores[2]);

// ---------------------------------------------------------------------------
// Special endgames

int32_t eval_kxk(int32_t lone_side, int32_t queens, int32_t rooks, int32_t bishops, int32_t knights,
                 int32_t pawns);
int32_t eval_krkm(int32_t rook_side);
int32_t eval_kpk(int32_t pawn_side);
int32_t eval_krpkr();
int32_t eval_pawn_ending();

// ---------------------------------------------------------------------------
// Threats, move gain and static exchange evaluation

// Each side's men that the other side attacks, its king among them: left
// by evaluate beside the attack bytes, for the threat finder.
inline SquareSet attacked_men[2];

// Fills the record's threat slots from what the last evaluate left.
void find_threatened_pieces();
int32_t estimate_move_gain(const Move* move);
int32_t see(int32_t from, int32_t to);

// ---------------------------------------------------------------------------
// King safety, centre control and development

int32_t king_safety_weight(int32_t style);
int32_t king_shelter(int32_t side, int32_t centre_type);
int32_t king_attack(int32_t side, int32_t enemy_non_pawn_material);
int32_t pawn_storm(int32_t side, const PawnHashEntry& e);
int32_t centre_control(int32_t side);
int32_t development(int32_t side, const PawnHashEntry& e);
int32_t trapped_bishops(int32_t side);
int32_t shut_in_rooks(int32_t side, const PawnHashEntry& e);
// Both sides in one call, for the evaluation: white's less black's, but the
// king attacks each king's (by the sides' non-pawn material).
int32_t king_shelter_balance(int32_t centre_type);
void king_attacks(const int32_t non_pawn_material[2], int32_t safety[2]);
int32_t pawn_storm_balance(const PawnHashEntry& e);
int32_t centre_control_balance();
int32_t development_balance(const PawnHashEntry& e);
int32_t trapped_and_shut_in_balance(const PawnHashEntry& e);
