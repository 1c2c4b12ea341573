#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "board/attack.h"
#include "board/board.h"
#include "eval/eval.h"
#include "settings.h"

namespace {

constexpr int32_t knight_mobility[9] = {0, 0, 0, 1, 2, 3, 4, 4, 4};
constexpr int32_t bishop_mobility[16] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 0};
constexpr int32_t rook_mobility[16] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 0};
constexpr int32_t knight_pawn_span[8] = {0, 0, 0, 0, 5, 10, 15, 20};
// By the centre type.
constexpr std::array<int32_t, 6> bishop_pair_bonus =
    kRelease043 ? std::array<int32_t, 6>{40, 30, 0, 10, 30, 20} : std::array<int32_t, 6>{64, 50, 0, 15, 40, 30};

// The special endgames are looked at only below this total material;
// release 0.4.3 looks at them at any material.
constexpr int32_t SPECIAL_ENDGAME_MATERIAL = 3329;

constexpr int32_t at_most(int32_t value, int32_t limit) { return value < limit ? value : limit; }

// Each attacker adds one to the byte and then sets its kind.
inline void add_attacker(uint8_t* attacks, int32_t square, int32_t kind) {
    attacks[square] = static_cast<uint8_t>((attacks[square] + 1) | kind);
}

// Pawns and kings attack without looking where they are; the frame is
// skipped so that squares off the board always read as not attacked.
inline void add_attacker_on_board(uint8_t* attacks, int32_t square, int32_t kind) {
    if (board[square] != OFF_BOARD) add_attacker(attacks, square, kind);
}

// A square counts for mobility unless it holds an own pawn that cannot advance.
template <int32_t Side>
bool mobile_square(int32_t code, int32_t t) {
    return !(code == own_piece(Side, WHITE_PAWN) && board[t + forward(Side)] != EMPTY);
}

// One ray of a bishop (Diagonal) or a rook: its attacks go on through the
// side's men of its own kind, and past an own queen as bare counts, without
// a kind and without mobility; a bishop also attacks past an own pawn it
// meets forwards. Returns the ray's mobility. The empty squares, the most
// met, are taken first.
template <int32_t Side, int32_t Kind, bool Diagonal>
int32_t slider_ray(int32_t sq, int32_t d) {
    constexpr int32_t own_pawn = own_piece(Side, WHITE_PAWN);
    constexpr int32_t own_queen = own_piece(Side, WHITE_QUEEN);
    constexpr int32_t same_slider = own_piece(Side, Diagonal ? WHITE_BISHOP : WHITE_ROOK);
    uint8_t* const attacks = Side == WHITE ? white_attacks : black_attacks;
    const bool past_pawn = Diagonal && (Side == WHITE ? d > 0 : d < 0);
    int32_t count = 0;
    int32_t t = sq + d;
    for (;; t += d) {
        const int32_t code = board[t];
        if (code == EMPTY) {
            ++count;
            add_attacker(attacks, t, Kind);
            continue;
        }
        if (code == OFF_BOARD) return count;
        if (mobile_square<Side>(code, t)) ++count;
        add_attacker(attacks, t, Kind);
        if (code == same_slider) continue;
        if (code == own_queen) break;
        if (code == own_pawn && past_pawn) add_attacker_on_board(attacks, t + d, Kind);
        return count;
    }
    for (t += d;; t += d) {
        const int32_t code = board[t];
        if (code == OFF_BOARD) return count;
        add_attacker(attacks, t, 0);
        if (code == EMPTY || code == same_slider || code == own_queen) continue;
        if (code == own_pawn && past_pawn) add_attacker_on_board(attacks, t + d, 0);
        return count;
    }
}

// One ray of a queen: on through own queens and own men of the ray's
// slider, and on a forward diagonal past an own pawn.
template <int32_t Side, bool Diagonal>
void queen_ray(int32_t sq, int32_t d) {
    constexpr int32_t own_pawn = own_piece(Side, WHITE_PAWN);
    constexpr int32_t own_queen = own_piece(Side, WHITE_QUEEN);
    constexpr int32_t same_slider = own_piece(Side, Diagonal ? WHITE_BISHOP : WHITE_ROOK);
    uint8_t* const attacks = Side == WHITE ? white_attacks : black_attacks;
    for (int32_t t = sq + d;; t += d) {
        const int32_t code = board[t];
        if (code == OFF_BOARD) return;
        add_attacker(attacks, t, ATTACK_QUEEN);
        if (code == EMPTY || code == own_queen || code == same_slider) continue;
        if (Diagonal && code == own_pawn && (Side == WHITE ? d > 0 : d < 0))
            add_attacker_on_board(attacks, t + d, ATTACK_QUEEN);
        return;
    }
}

// The piece walk over one side's men: their attack bytes, and the piece
// counts, mobility and piece terms that come out of the same walk. The
// bytes are added to one attacker at a time in list order, which decides
// them where a square has eight attackers or more; the sets below build
// all the other cases at once.
template <int32_t Side>
PieceCounts build_attacks_and_counts(const PawnHashEntry& pawns) {
    constexpr int32_t up = forward(Side);
    constexpr int32_t own_pawn = own_piece(Side, WHITE_PAWN);
    uint8_t* const attacks = Side == WHITE ? white_attacks : black_attacks;
    const int32_t own_files = pawn_files(pawns, Side);
    const int32_t enemy_king_file = file_of(king_square(1 - Side));

    PieceCounts c{};
    for (int32_t sq = piece_list[Side][1]; sq != LIST_END; sq = piece_list[sq][1]) {
        const int32_t code = board[sq];
        // Pawns, the most of the men, are taken before the switch's jump.
        if (code == own_pawn) {
            add_attacker_on_board(attacks, sq + up - 1, ATTACK_PAWN);
            add_attacker_on_board(attacks, sq + up + 1, ATTACK_PAWN);
            continue;
        }
        // The list holds only the side's own men.
        switch (code - own_piece(Side, EMPTY)) {
            case WHITE_KNIGHT: {
                ++c.knights;
                int32_t count = 0;
                for (int32_t d : knight_dirs) {
                    const int32_t t = sq + d;
                    const int32_t code = board[t];
                    if (code == OFF_BOARD) continue;
                    add_attacker(attacks, t, ATTACK_MINOR);
                    if (mobile_square<Side>(code, t)) ++count;
                }
                c.mobility += knight_mobility[at_most(count, 8)];
                break;
            }
            case WHITE_BISHOP: {
                ++c.bishops;
                const bool light = square_colour[sq] == 0;
                c.bishop_colours |= light ? LIGHT_BISHOP : DARK_BISHOP;
                int32_t count = 0;
                for (int32_t d : bishop_dirs) count += slider_ray<Side, ATTACK_MINOR, true>(sq, d);
                c.mobility += bishop_mobility[at_most(count, 15)];
                const int32_t own_colour_pawns = Side == WHITE
                    ? (light ? pawns.light_pawns_w + 4 * pawns.light_centre_pawns_w
                             : pawns.dark_pawns_w + 4 * pawns.dark_centre_pawns_w)
                    : (light ? pawns.light_pawns_b + 4 * pawns.light_centre_pawns_b
                             : pawns.dark_pawns_b + 4 * pawns.dark_centre_pawns_b);
                if (own_colour_pawns > 14 && pawns.centre_type == 2) c.bad_bishops += std::max(40 - 2 * count, 0);
                break;
            }
            case WHITE_ROOK: {
                ++c.rooks;
                if (relative_rank(Side, sq) >= 6) c.seventh_rank += 2;
                const int32_t file = file_of(sq);
                if ((own_files & (1 << file)) == 0) {
                    c.mobility += 2;
                    if (std::abs(enemy_king_file - file) <= 1) c.rooks_near_king += 20;
                }
                int32_t count = 0;
                for (int32_t d : rook_dirs) count += slider_ray<Side, ATTACK_ROOK, false>(sq, d);
                c.mobility += rook_mobility[at_most(count, 15)];
                break;
            }
            case WHITE_QUEEN: {
                ++c.queens;
                if (relative_rank(Side, sq) >= 6) c.seventh_rank += 1;
                for (int32_t d : rook_dirs) queen_ray<Side, false>(sq, d);
                for (int32_t d : bishop_dirs) queen_ray<Side, true>(sq, d);
                break;
            }
            default:  // the king
                for (int32_t d : king_dirs) add_attacker_on_board(attacks, sq + d, ATTACK_KING);
                break;
        }
    }
    return c;
}

// ---------------------------------------------------------------------------
// The same attack bytes from sets of squares. As long as no square has more
// than seven attackers of a side, its byte is the count of its attackers
// with the kinds of all of them, whatever order they come in; a square with
// eight or more lets the count run into the kind bits, and then the side's
// men are walked in their list order as above.

static_assert(std::endian::native == std::endian::little, "ranks are read and written eight bytes at a time");

// Direction indices are those of king_dirs: rooks 0-3, bishops 4-7.
constexpr int32_t index_step(int32_t dir) {
    const int32_t d = king_dirs[dir];
    const int32_t rank_step = d > 1 ? 1 : d < -1 ? -1 : 0;
    return 8 * (d - 16 * rank_step) + rank_step;
}
constexpr bool rising(int32_t dir) { return index_step(dir) > 0; }

// The squares from a square along a direction to the edge.
constexpr std::array<std::array<SquareSet, 64>, 8> rays = [] {
    std::array<std::array<SquareSet, 64>, 8> t{};
    for (int32_t dir = 0; dir < 8; ++dir)
        for (int32_t n = 0; n < 64; ++n)
            for (int32_t s = square_of_index(n) + king_dirs[dir]; is_playing_square(s); s += king_dirs[dir])
                t[dir][n] |= set_of(s);
    return t;
}();
// A ray without a man on it ends where ray_attacks puts its nearest man
// then, at h8 for the rising directions and a1 for the falling ones: no ray
// of those directions goes on from there.
constexpr bool rays_end_at_corners() {
    for (int32_t dir = 0; dir < 8; ++dir)
        if (rays[dir][rising(dir) ? 63 : 0] != 0) return false;
    return true;
}
static_assert(rays_end_at_corners());

constexpr std::array<SquareSet, 64> jump_targets(const int32_t (&dirs)[8]) {
    std::array<SquareSet, 64> t{};
    for (int32_t n = 0; n < 64; ++n)
        for (int32_t d : dirs)
            if (is_playing_square(square_of_index(n) + d)) t[n] |= set_of(square_of_index(n) + d);
    return t;
}
constexpr std::array<SquareSet, 64> knight_targets = jump_targets(knight_dirs);
constexpr std::array<SquareSet, 64> king_targets = jump_targets(king_dirs);

// The squares a slider reaches along a direction up to the first of blockers.
template <int32_t Dir>
constexpr SquareSet ray_attacks(int32_t n, SquareSet blockers) {
    const SquareSet ray = rays[Dir][n];
    const SquareSet met = ray & blockers;
    // The nearest man: the lowest bit on a rising ray, the highest on a
    // falling one (63 ^ leading zeros, which compiles to the bit scan alone).
    const int32_t first = rising(Dir) ? std::countr_zero(met | SquareSet{1} << 63) : 63 ^ std::countl_zero(met | 1);
    return ray ^ rays[Dir][first];
}

// The squares a slider reaches along a line of eight, by its place on the
// line and the blockers on it, a bit a place. Files and diagonals read it,
// each once its blockers are gathered into a byte.
constexpr std::array<std::array<uint8_t, 256>, 8> line_reach = [] {
    std::array<std::array<uint8_t, 256>, 8> t{};
    for (int32_t place = 0; place < 8; ++place)
        for (int32_t blockers = 0; blockers < 256; ++blockers) {
            int32_t reach = 0;
            for (int32_t p = place + 1; p < 8; ++p) {
                reach |= 1 << p;
                if ((blockers >> p) & 1) break;
            }
            for (int32_t p = place - 1; p >= 0; --p) {
                reach |= 1 << p;
                if ((blockers >> p) & 1) break;
            }
            t[place][blockers] = static_cast<uint8_t>(reach);
        }
    return t;
}();

// A file is a byte of a set, its place the rank.
constexpr SquareSet file_attacks(int32_t n, SquareSet blockers) {
    const int32_t file_shift = n & ~7;
    return SquareSet{line_reach[n & 7][(blockers >> file_shift) & 0xFF]} << file_shift;
}

// The two diagonals through each square: [0] the one rising to the right,
// [1] the one falling to the right.
constexpr std::array<std::array<SquareSet, 64>, 2> diagonals = [] {
    std::array<std::array<SquareSet, 64>, 2> t{};
    for (int32_t n = 0; n < 64; ++n) {
        t[0][n] = rays[6][n] | rays[7][n];
        t[1][n] = rays[4][n] | rays[5][n];
    }
    return t;
}();

// A diagonal holds a square of each of its files, each on a rank of its own,
// so that the sum of its bytes (one multiplication, without carries) is its
// blockers by rank, its place the rank; the reach by rank copied to every
// byte and cut to the diagonal is the reach along it.
template <int32_t Diagonal>
constexpr SquareSet diagonal_attacks(int32_t n, SquareSet blockers) {
    const SquareSet diagonal = diagonals[Diagonal][n];
    const auto by_rank = static_cast<uint8_t>(((blockers & diagonal) * RANK_1_SET) >> 56);
    return diagonal & SquareSet{line_reach[n & 7][by_rank]} * RANK_1_SET;
}

// The diagonals read from the table reach what their rays reach, over
// every square and a spread of blockers (few enough for the compilers'
// limits on compile-time work).
constexpr bool diagonals_match_rays() {
    uint64_t state = 0x9E3779B97F4A7C15;
    for (int32_t sample = 0; sample < 48; ++sample) {
        // Two xorshift draws, and-ed for sparse blockers, or-ed for dense ones.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const SquareSet first = state;
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const SquareSet blockers = sample % 2 == 0 ? first & state : first | state;
        for (int32_t n = 0; n < 64; ++n) {
            if (diagonal_attacks<0>(n, blockers) != (ray_attacks<6>(n, blockers) | ray_attacks<7>(n, blockers)))
                return false;
            if (diagonal_attacks<1>(n, blockers) != (ray_attacks<4>(n, blockers) | ray_attacks<5>(n, blockers)))
                return false;
        }
    }
    return true;
}
static_assert(diagonals_match_rays());

// A set moved one square along a direction; what leaves the board is lost.
template <int32_t Dir>
SquareSet step(SquareSet s) {
    constexpr int32_t shift = index_step(Dir);
    constexpr int32_t rank_step = king_dirs[Dir] > 1 ? 1 : king_dirs[Dir] < -1 ? -1 : 0;
    constexpr SquareSet kept = rank_step == 1 ? ~RANK_1_SET : rank_step == -1 ? ~RANK_8_SET : ~SquareSet{0};
    return (shift > 0 ? s << shift : s >> -shift) & kept;
}

// The side's forward diagonals, on which a slider attacks past an own pawn.
constexpr bool forward_diagonal(int32_t side, int32_t dir) {
    return dir >= 4 && (king_dirs[dir] > 0) == (side == WHITE);
}

// The square behind an own pawn that ends such a ray.
template <int32_t Side, int32_t Dir>
SquareSet past_own_pawn(SquareSet ray, SquareSet own_pawns) {
    if constexpr (forward_diagonal(Side, Dir))
        return step<Dir>(ray & own_pawns);
    else
        return 0;
}

// A bishop's or rook's ray that ends on an own queen goes on behind her as
// bare counts, through own queens and sliders of its kind.
template <int32_t Side, int32_t Dir>
SquareSet behind_own_queen(SquareSet ray, SquareSet own_queens, SquareSet blockers, SquareSet own_pawns) {
    const SquareSet queen = ray & own_queens;
    if (queen == 0) return 0;
    const SquareSet behind = ray_attacks<Dir>(std::countr_zero(queen), blockers);
    return behind | past_own_pawn<Side, Dir>(behind, own_pawns);
}

// The attackers of each square counted in bit planes, up to seven.
struct AttackCounter {
    SquareSet ones = 0;
    SquareSet twos = 0;
    SquareSet fours = 0;
    SquareSet overflow = 0;

    void add(SquareSet s) {
        const SquareSet carry_ones = ones & s;
        ones ^= s;
        const SquareSet carry_twos = twos & carry_ones;
        twos ^= carry_ones;
        overflow |= fours & carry_twos;
        fours ^= carry_twos;
    }
};

// A slider's rays: the squares with its kind (an own pawn's forward
// neighbour included), the bare counts behind own queens, and the mobility
// of the first.
struct SliderReach {
    SquareSet with_kind;
    SquareSet bare;
    int32_t mobility;
};

// The squares behind own pawns that end the slider's forward diagonals. A
// pawn at the back end of a diagonal steps back onto its reach or onto the
// slider's own square, which is left out.
template <int32_t Side>
SquareSet past_own_pawns(SquareSet rising, SquareSet falling, SquareSet own_pawns, SquareSet slider) {
    constexpr int32_t rising_forward = Side == WHITE ? 6 : 7;
    constexpr int32_t falling_forward = Side == WHITE ? 4 : 5;
    return (step<rising_forward>(rising & own_pawns) | step<falling_forward>(falling & own_pawns)) & ~slider;
}

// The rays of a bishop: both diagonals at once; the rays one by one only
// behind an own queen.
template <int32_t Side>
SliderReach bishop_reach(int32_t n, const MenSets& m, SquareSet own_bishops, SquareSet mobile) {
    const SquareSet own_pawns = m.by_code[own_piece(Side, WHITE_PAWN)];
    const SquareSet own_queens = m.by_code[own_piece(Side, WHITE_QUEEN)];
    const SquareSet blockers = m.occupied & ~own_bishops;
    const SquareSet rising = diagonal_attacks<0>(n, blockers);
    const SquareSet falling = diagonal_attacks<1>(n, blockers);
    const SquareSet reach = rising | falling;
    SliderReach r{reach | past_own_pawns<Side>(rising, falling, own_pawns, SquareSet{1} << n), 0,
                  count_of_few(reach & mobile)};
    if ((reach & own_queens) != 0) {
        const SquareSet past_queens = blockers & ~own_queens;
        r.bare = behind_own_queen<Side, 4>(ray_attacks<4>(n, blockers), own_queens, past_queens, own_pawns) |
                 behind_own_queen<Side, 5>(ray_attacks<5>(n, blockers), own_queens, past_queens, own_pawns) |
                 behind_own_queen<Side, 6>(ray_attacks<6>(n, blockers), own_queens, past_queens, own_pawns) |
                 behind_own_queen<Side, 7>(ray_attacks<7>(n, blockers), own_queens, past_queens, own_pawns);
    }
    return r;
}

// The rays of a rook: along the rank one by one, up and down the file at once;
// all four one by one only behind an own queen.
template <int32_t Side>
SliderReach rook_reach(int32_t n, const MenSets& m, SquareSet own_rooks, SquareSet mobile) {
    const SquareSet own_queens = m.by_code[own_piece(Side, WHITE_QUEEN)];
    const SquareSet blockers = m.occupied & ~own_rooks;
    const SquareSet reach = ray_attacks<0>(n, blockers) | ray_attacks<1>(n, blockers) | file_attacks(n, blockers);
    SliderReach r{reach, 0, count_of_few(reach & mobile)};
    if ((reach & own_queens) != 0) {
        const SquareSet own_pawns = m.by_code[own_piece(Side, WHITE_PAWN)];
        const SquareSet past_queens = blockers & ~own_queens;
        r.bare = behind_own_queen<Side, 0>(ray_attacks<0>(n, blockers), own_queens, past_queens, own_pawns) |
                 behind_own_queen<Side, 1>(ray_attacks<1>(n, blockers), own_queens, past_queens, own_pawns) |
                 behind_own_queen<Side, 2>(ray_attacks<2>(n, blockers), own_queens, past_queens, own_pawns) |
                 behind_own_queen<Side, 3>(ray_attacks<3>(n, blockers), own_queens, past_queens, own_pawns);
    }
    return r;
}

// Two words side by side, so that each step of the transposition below
// works on two pairs of words at once (the compilers' vector types, which
// the base instruction set holds in its 128-bit registers).
using WordPair = uint64_t __attribute__((vector_size(16)));

// The side's attack bytes, the frame cleared. Bit b of the byte of the
// square at file f, rank r is bit 8 * f + r of plane b: swapping the plane's
// index with the rank's leaves word r holding rank r's bytes.
template <int32_t Side>
void store_attack_bytes(uint64_t w0, uint64_t w1, uint64_t w2, uint64_t w3, uint64_t w4, uint64_t w5, uint64_t w6,
                        uint64_t w7) {
    // Planes paired so that the two steps that swap across pairs come
    // first; the last swaps within them, after a shuffle.
    WordPair low = {w0, w1};
    WordPair high = {w4, w5};
    WordPair low_middle = {w2, w3};
    WordPair high_middle = {w6, w7};
    swap_between(low, high, 0x0F0F0F0F0F0F0F0F, 4);
    swap_between(low_middle, high_middle, 0x0F0F0F0F0F0F0F0F, 4);
    swap_between(low, low_middle, 0x3333333333333333, 2);
    swap_between(high, high_middle, 0x3333333333333333, 2);
    WordPair ranks_0_2 = __builtin_shufflevector(low, low_middle, 0, 2);
    WordPair ranks_1_3 = __builtin_shufflevector(low, low_middle, 1, 3);
    WordPair ranks_4_6 = __builtin_shufflevector(high, high_middle, 0, 2);
    WordPair ranks_5_7 = __builtin_shufflevector(high, high_middle, 1, 3);
    swap_between(ranks_0_2, ranks_1_3, 0x5555555555555555, 1);
    swap_between(ranks_4_6, ranks_5_7, 0x5555555555555555, 1);

    uint8_t* const attacks = Side == WHITE ? white_attacks : black_attacks;
    std::memset(attacks, 0, A1);
    std::memset(attacks + A8 + 16, 0, 256 - (A8 + 16));
    // Each rank's row of sixteen: its eight bytes, then eight of the frame.
    const WordPair frame{};
    const auto store_row = [attacks](int32_t rank, WordPair row) {
        std::memcpy(attacks + square_of(0, rank), &row, sizeof row);
    };
    store_row(0, __builtin_shufflevector(ranks_0_2, frame, 0, 2));
    store_row(1, __builtin_shufflevector(ranks_1_3, frame, 0, 2));
    store_row(2, __builtin_shufflevector(ranks_0_2, frame, 1, 2));
    store_row(3, __builtin_shufflevector(ranks_1_3, frame, 1, 2));
    store_row(4, __builtin_shufflevector(ranks_4_6, frame, 0, 2));
    store_row(5, __builtin_shufflevector(ranks_5_7, frame, 0, 2));
    store_row(6, __builtin_shufflevector(ranks_4_6, frame, 1, 2));
    store_row(7, __builtin_shufflevector(ranks_5_7, frame, 1, 2));
}

template <int32_t Side>
PieceCounts attacks_and_counts(const MenSets& m, const PawnHashEntry& pawns) {
    constexpr auto own = [](int32_t white_code) { return own_piece(Side, white_code); };
    constexpr auto relative = [](int32_t n) { return Side == WHITE ? n & 7 : 7 - (n & 7); };
    const SquareSet own_pawns = m.by_code[own(WHITE_PAWN)];
    const SquareSet own_bishops = m.by_code[own(WHITE_BISHOP)];
    const SquareSet own_rooks = m.by_code[own(WHITE_ROOK)];
    const SquareSet own_queens = m.by_code[own(WHITE_QUEEN)];
    // Own pawns that cannot advance, those on the last rank included.
    const SquareSet blocked =
        own_pawns & (Side == WHITE ? (m.occupied >> 1) | RANK_8_SET : (m.occupied << 1) | RANK_1_SET);
    const SquareSet mobile = ~blocked;
    const int32_t own_files = pawn_files(pawns, Side);
    const int32_t enemy_king_file = file_of(king_square(1 - Side));

    AttackCounter counter;
    const SquareSet pawn_west = step<Side == WHITE ? 4 : 7>(own_pawns);
    const SquareSet pawn_east = step<Side == WHITE ? 6 : 5>(own_pawns);
    counter.add(pawn_west);
    counter.add(pawn_east);

    int32_t knights = 0;
    int32_t mobility = 0;
    SquareSet minor_kind = 0;
    for (SquareSet s = m.by_code[own(WHITE_KNIGHT)]; s != 0; s &= s - 1) {
        const SquareSet t = knight_targets[std::countr_zero(s)];
        counter.add(t);
        minor_kind |= t;
        mobility += knight_mobility[count_of_few(t & mobile)];
        ++knights;
    }
    int32_t bishops = 0;
    int32_t bishop_colours = 0;
    int32_t bad_bishops = 0;
    for (SquareSet s = own_bishops; s != 0; s &= s - 1) {
        const int32_t n = std::countr_zero(s);
        const SliderReach r = bishop_reach<Side>(n, m, own_bishops, mobile);
        counter.add(r.with_kind | r.bare);
        minor_kind |= r.with_kind;
        ++bishops;
        const bool light = ((LIGHT_SET >> n) & 1) != 0;
        bishop_colours |= light ? LIGHT_BISHOP : DARK_BISHOP;
        mobility += bishop_mobility[at_most(r.mobility, 15)];
        const int32_t own_colour_pawns = Side == WHITE
            ? (light ? pawns.light_pawns_w + 4 * pawns.light_centre_pawns_w
                     : pawns.dark_pawns_w + 4 * pawns.dark_centre_pawns_w)
            : (light ? pawns.light_pawns_b + 4 * pawns.light_centre_pawns_b
                     : pawns.dark_pawns_b + 4 * pawns.dark_centre_pawns_b);
        if (own_colour_pawns > 14 && pawns.centre_type == 2) bad_bishops += std::max(40 - 2 * r.mobility, 0);
    }
    int32_t rooks = 0;
    int32_t seventh_rank = 0;
    int32_t rooks_near_king = 0;
    SquareSet rook_kind = 0;
    for (SquareSet s = own_rooks; s != 0; s &= s - 1) {
        const int32_t n = std::countr_zero(s);
        const SliderReach r = rook_reach<Side>(n, m, own_rooks, mobile);
        counter.add(r.with_kind | r.bare);
        rook_kind |= r.with_kind;
        ++rooks;
        if (relative(n) >= 6) seventh_rank += 2;
        const int32_t file = n >> 3;
        if ((own_files & (1 << file)) == 0) {
            mobility += 2;
            if (std::abs(enemy_king_file - file) <= 1) rooks_near_king += 20;
        }
        mobility += rook_mobility[at_most(r.mobility, 15)];
    }
    int32_t queens = 0;
    SquareSet queen_kind = 0;
    for (SquareSet s = own_queens; s != 0; s &= s - 1) {
        const int32_t n = std::countr_zero(s);
        const SquareSet straight = m.occupied & ~(own_queens | own_rooks);
        const SquareSet diagonal = m.occupied & ~(own_queens | own_bishops);
        const SquareSet rising = diagonal_attacks<0>(n, diagonal);
        const SquareSet falling = diagonal_attacks<1>(n, diagonal);
        const SquareSet t = ray_attacks<0>(n, straight) | ray_attacks<1>(n, straight) | file_attacks(n, straight) |
                            rising | falling | past_own_pawns<Side>(rising, falling, own_pawns, SquareSet{1} << n);
        counter.add(t);
        queen_kind |= t;
        ++queens;
        if (relative(n) >= 6) seventh_rank += 1;
    }
    const SquareSet king_kind = king_targets[set_index(king_square(Side))];
    counter.add(king_kind);

    // The planes hold each count modulo eight, as the count bits of a byte
    // do, which carry an eighth attacker into the kind bits.
    const SquareSet attacked = counter.ones | counter.twos | counter.fours;
    if (counter.overflow != 0) {
        std::memset(attacks_of(Side), 0, 256);
        PieceCounts counts = build_attacks_and_counts<Side>(pawns);
        counts.attacked = attacked;
        return counts;
    }
    store_attack_bytes<Side>(counter.ones, counter.twos, counter.fours, pawn_west | pawn_east, minor_kind, rook_kind,
                             queen_kind, king_kind);
    return {queens, rooks, bishops, knights, bishop_colours, mobility, bad_bishops, seventh_rank, rooks_near_king,
            attacked};
}

// The middlegame and the endgame score, both from the side to move's view.
struct PhaseScores {
    int32_t mg;
    int32_t eg;
};

// Base: material and piece-square tables; the endgame score takes the
// endgame king table instead of the kings' middlegame rows.
inline PhaseScores base_scores(const PositionRecord& r, int32_t s) {
    const int32_t wk = king_square(WHITE);
    const int32_t bk = king_square(BLACK);
    const int32_t mg = r.material[0] - r.material[1] + r.pst_sum[0] - r.pst_sum[1];
    return {mg, mg + s * ((king_endgame_pst[wk] - pst[WHITE_KING][wk]) - (king_endgame_pst[bk] - pst[BLACK_KING][bk]))};
}

inline const PawnHashEntry& pawn_entry(const PositionRecord& r) {
    const PawnHashEntry* entry = pawn_hash_probe(r.pawn_key);
    return entry != nullptr ? *entry : *evaluate_pawns();
}

// Material by colour, read from the side-relative pairs of the record.
struct Material {
    int32_t total[2];
    int32_t pawns[2];
    int32_t non_pawn[2];
};

Material material_by_colour(const PositionRecord& r) {
    // White's entries are the first when White is to move.
    const int32_t white = side_to_move;
    const int32_t black = side_to_move ^ 1;
    return {{r.material[white], r.material[black]},
            {r.pawns[white], r.pawns[black]},
            {r.material[white] - PAWN_VALUE * r.pawns[white], r.material[black] - PAWN_VALUE * r.pawns[black]}};
}

// Endings that a bishop and one rook pawn cannot win: the defending king
// sits on or in front of the queening corner of the wrong colour.
bool wrong_rook_pawn_draw(int32_t side, const Material& m, const PieceCounts& c, const PawnHashEntry& pawns) {
    const int32_t enemy = 1 - side;
    if (m.total[enemy] != 0 || c.queens != 0 || c.rooks != 0 || c.knights != 0 || c.bishops == 0 ||
        m.pawns[side] != 1)
        return false;
    const int32_t pawn = passed_pawns(pawns, side)[0];
    const int32_t defender = side_square(side, king_square(enemy));
    const int32_t pawn_seen = side_square(side, pawn);
    const int32_t file = file_of(pawn);
    // The corner's colour from white's side; black's corner has the other colour.
    const bool light_corner = (file == 0) == (side == WHITE);
    const int32_t wrong_bishops = light_corner ? DARK_BISHOP : LIGHT_BISHOP;
    if (c.bishop_colours != wrong_bishops) return false;
    const bool in_front = rank_of(defender) > rank_of(pawn_seen);
    if (file == 0)
        return defender == A8 || defender == B8 || defender == B7 || (file_of(defender) <= 1 && in_front);
    if (file == 7)
        return defender == H8 || defender == G8 || defender == G7 || (file_of(defender) >= 6 && in_front);
    return false;
}

// Special endgames whose evaluator answers alone, in their order; false
// when none applies. Release 0.4.3 knows no rook endings.
inline bool special_endgame_score(const PositionRecord& r, const Material& m, const PieceCounts c[2],
                                  const PawnHashEntry& pawns, int32_t s, int32_t& score) {
    const int32_t wm = m.total[WHITE];
    const int32_t bm = m.total[BLACK];
    const int32_t balance = r.material[0] - r.material[1];
    if (wm == PAWN_VALUE && bm == 0)
        score = eval_kpk(WHITE);
    else if (bm == PAWN_VALUE && wm == 0)
        score = eval_kpk(BLACK);
    else if (bm == 0 && m.non_pawn[WHITE] >= ROOK_VALUE)
        score = s * eval_kxk(BLACK, c[WHITE].queens, c[WHITE].rooks, c[WHITE].bishops, c[WHITE].knights,
                             m.pawns[WHITE]) + balance;
    else if (wm == 0 && m.non_pawn[BLACK] >= ROOK_VALUE)
        score = -s * eval_kxk(WHITE, c[BLACK].queens, c[BLACK].rooks, c[BLACK].bishops, c[BLACK].knights,
                              m.pawns[BLACK]) + balance;
    else if (m.pawns[WHITE] + m.pawns[BLACK] == 0 && wm == ROOK_VALUE && bm == MINOR_VALUE)
        score = eval_krkm(WHITE);
    else if (m.pawns[WHITE] + m.pawns[BLACK] == 0 && bm == ROOK_VALUE && wm == MINOR_VALUE)
        score = eval_krkm(BLACK);
    else if (!kRelease043 && c[WHITE].rooks == 1 && c[BLACK].rooks == 1 && wm == ROOK_VALUE && bm == ROOK_VALUE)
        score = 0;
    else if (!kRelease043 && c[WHITE].rooks == 1 && c[BLACK].rooks == 1 &&
             ((wm == ROOK_AND_PAWN && bm == ROOK_VALUE) || (bm == ROOK_AND_PAWN && wm == ROOK_VALUE)))
        score = eval_krpkr();
    else if (wrong_rook_pawn_draw(WHITE, m, c[WHITE], pawns) || wrong_rook_pawn_draw(BLACK, m, c[BLACK], pawns))
        score = 0;
    else
        return false;
    return true;
}

// Endings that are hard to win: a side's score shifts right by its scale
// when that side is ahead, and a side that cannot win never scores ahead.
struct HardEndings {
    int32_t scale[2];
    bool cannot_win[2];
};

// Scale factors: rook and minor against rook, bishops of opposite colours,
// and the lone minor. Release 0.4.3 scales the knight like the bishop.
inline HardEndings hard_endings(const Material& m, const PieceCounts c[2]) {
    HardEndings h{};
    const auto rook_and_minor_scale = [](const PieceCounts& own) { return kRelease043 || own.bishops != 0 ? 2 : 4; };
    if (m.pawns[WHITE] == 0 && m.total[WHITE] == ROOK_AND_MINOR && m.non_pawn[BLACK] == ROOK_VALUE)
        h.scale[WHITE] = rook_and_minor_scale(c[WHITE]);
    else if (m.pawns[BLACK] == 0 && m.total[BLACK] == ROOK_AND_MINOR && m.non_pawn[WHITE] == ROOK_VALUE)
        h.scale[BLACK] = rook_and_minor_scale(c[BLACK]);
    if (m.non_pawn[WHITE] == MINOR_VALUE && m.non_pawn[BLACK] == MINOR_VALUE && c[WHITE].bishops != 0 &&
        c[BLACK].bishops != 0 && c[WHITE].bishop_colours != c[BLACK].bishop_colours) {
        h.scale[WHITE] = 1;
        h.scale[BLACK] = 1;
    }
    for (int32_t side = 0; side < 2; ++side)
        if (m.non_pawn[side] == MINOR_VALUE && m.pawns[side] == 0 && m.non_pawn[1 - side] == 0)
            h.cannot_win[side] = true;
    return h;
}

// Knights and pawn span: knights are poor with pawns on both wings; an
// endgame term.
inline int32_t knights_and_pawn_span(const Material& m, const PieceCounts c[2], const PawnHashEntry& pawns) {
    if (c[WHITE].queens != 0 || c[BLACK].queens != 0 || m.pawns[WHITE] + m.pawns[BLACK] == 0 ||
        m.non_pawn[WHITE] + m.non_pawn[BLACK] >= MIDDLEGAME_MATERIAL)
        return 0;
    int32_t span;
    if (m.pawns[WHITE] == 0)
        span = pawns.max_file_b - pawns.min_file_b;
    else if (m.pawns[BLACK] == 0)
        span = pawns.max_file_w - pawns.min_file_w;
    else
        span = std::max(pawns.max_file_w, pawns.max_file_b) - std::max(pawns.min_file_w, pawns.min_file_b);
    const int32_t mover = side_to_move;
    const int32_t other = 1 - mover;
    int32_t v = (c[other].knights - c[mover].knights) * knight_pawn_span[std::clamp(span, 0, 7)];
    if ((v < 0 && c[mover].rooks == 0 && c[mover].bishops == 0) ||
        (v > 0 && c[other].rooks == 0 && c[other].bishops == 0))
        v *= 2;
    return v;
}

// Bishop pair and heavy pieces, for both scores; release 0.4.3 has only the
// bishop pair, without the bonus against no minors.
inline int32_t bishop_pair_and_heavy_pieces(const PieceCounts& own, const PieceCounts& enemy, int32_t centre_type) {
    int32_t v = 0;
    if (own.bishop_colours == BOTH_BISHOPS) v += bishop_pair_bonus[centre_type];
    if constexpr (!kRelease043) {
        if (own.bishop_colours == BOTH_BISHOPS && enemy.knights == 0 && enemy.bishops == 0) v += 20;
        if (own.rooks > 0) v -= (own.queens + 2 * own.rooks) * 8 - 16;
    }
    return v;
}

// Material balance by pawns, a middlegame term release 0.4.3 does not have.
inline int32_t material_balance_by_pawns(const PieceCounts& own, int32_t own_pawns) {
    if constexpr (kRelease043)
        return 0;
    else
        return 16 * own.rooks * (5 - own_pawns) + own.knights * (8 * own_pawns - 40);
}

// King safety (0 or less for each king, white's first) and the pawn
// storms of both sides, white's less black's.
struct KingTerms {
    int32_t shelter;  // middlegame shelter, white's less black's
    int32_t safety[2];
    int32_t storm;
};

// King safety and pawn storms, only with enough material left (in release
// 0.4.3 at any material); the shelter counts in the Normal and Active styles only.
inline KingTerms king_safety_and_pawn_storms(const PositionRecord& r, const Material& m, const PawnHashEntry& pawns) {
    KingTerms k{};
    if (kRelease043 || r.material[0] + r.material[1] > ENDGAME_MATERIAL) {
        if (playing_style == STYLE_NORMAL || playing_style == STYLE_ACTIVE)
            k.shelter = king_shelter_balance(pawns.centre_type);
        eval_weights[WEIGHT_KING_SAFETY] = king_safety_weight(playing_style);
        king_attacks(m.non_pawn, k.safety);
        k.storm = pawn_storm_balance(pawns);
    }
    return k;
}

// Seventh rank: a side's rooks and queens there, with the enemy king on its
// back rank worth more; the middlegame and the endgame term.
inline PhaseScores seventh_rank(int32_t side, const PieceCounts& own) {
    const int32_t n = own.seventh_rank;
    if (n <= 1) return {0, 0};
    const bool king_on_back_rank = relative_rank(1 - side, king_square(1 - side)) == 0;
    return {8 * n + (n > 2 ? n * n : 0) + (king_on_back_rank ? 6 * n : 0), 4 * n + (king_on_back_rank ? 15 * n : 0)};
}

// The terms that the composite sums weigh besides the piece counts and the
// king terms, each white's less black's but for the passed pawns.
struct CompositeTerms {
    int32_t centre;
    int32_t structure;
    int32_t develop;
    PassedPawnScore passed[2];
};

// Composite terms: the weighted sums of mobility, king safety, pawn storm,
// centre, development, pawn structure, bad bishops and passed pawns.
inline void add_composite_terms(PhaseScores& t, const CompositeTerms& x, const KingTerms& k, const PieceCounts c[2],
                                int32_t s) {
    const int32_t* w = eval_weights;
    const int32_t mobility = c[WHITE].mobility - c[BLACK].mobility;
    const int32_t king = k.safety[WHITE] - k.safety[BLACK];
    const int32_t bad_bishops = c[BLACK].bad_bishops - c[WHITE].bad_bishops;
    t.mg += s * (x.centre * w[WEIGHT_CENTRE] + x.structure * w[WEIGHT_PAWN_STRUCTURE] + king * w[WEIGHT_KING_SAFETY] +
                 mobility * w[WEIGHT_MOBILITY] + k.storm + x.develop * w[WEIGHT_DEVELOPMENT] + bad_bishops +
                 x.passed[WHITE].value / 2 - x.passed[BLACK].value / 2);
    t.eg += s * (x.structure * w[WEIGHT_PAWN_STRUCTURE] + mobility * w[WEIGHT_MOBILITY] +
                 x.develop * w[WEIGHT_DEVELOPMENT] + bad_bishops + x.passed[WHITE].value - x.passed[BLACK].value);
    if constexpr (kRelease043) {
        // Shifted from the side to move's view, so that the rounding does
        // not depend on the colour.
        t.eg += floor_div_pow2(s * x.centre * w[WEIGHT_CENTRE], 2) +
                floor_div_pow2(s * king * w[WEIGHT_KING_SAFETY], 3);
    } else {
        t.eg += s * (king * w[WEIGHT_KING_SAFETY] / 8);
    }
}

// Phase blend by the non-pawn material npm.
inline int32_t phase_blend(const PhaseScores& t, int32_t npm) {
    if (npm >= MIDDLEGAME_MATERIAL) return t.mg;
    if (npm <= ENDGAME_MATERIAL) return t.eg;
    return (npm - ENDGAME_MATERIAL) * t.mg / 1280 + (MIDDLEGAME_MATERIAL - npm) * t.eg / 1280;
}

// Scaling of endings that are hard to win, for the side that is ahead.
inline int32_t scale_hard_endings(int32_t score, const HardEndings& h, int32_t s) {
    const bool white_ahead = s * score > 0;
    const bool black_ahead = s * score < 0;
    const auto shrink = [](int32_t v, int32_t shift) { return v < 0 ? -(-v >> shift) : v >> shift; };
    if (h.scale[WHITE] != 0 && white_ahead)
        score = shrink(score, h.scale[WHITE]);
    else if (h.scale[BLACK] != 0 && black_ahead)
        score = shrink(score, h.scale[BLACK]);
    if ((h.cannot_win[WHITE] && white_ahead) || (h.cannot_win[BLACK] && black_ahead)) score = 0;
    return score;
}

int32_t store_eval(int32_t ply, int32_t score) {
    eval_at_ply[ply] = score;
    return score;
}

// The board read a rank at a time: word r holds rank r's codes, a file to a
// byte. Swapping the word's index with the bit's within the bytes (codes
// have four bits, so half of the swaps have nothing to move) leaves word b
// holding bit b of every square's code. A code's set is then the squares
// of its low two bits' value in the first two words and of its high two
// bits' in the other two. Inline in the evaluation, which keeps only the
// sets it reads, in registers.
[[gnu::always_inline]] inline MenSets read_men_sets() {
    uint64_t w[8];
    for (int32_t rank = 0; rank < 8; ++rank) std::memcpy(&w[rank], board + square_of(0, rank), 8);
    for (int32_t i : {0, 1, 2, 3}) w[i] |= w[i + 4] << 4;
    for (int32_t i : {0, 1}) swap_between(w[i], w[i + 2], 0x3333333333333333, 2);
    for (int32_t i : {0, 2}) swap_between(w[i], w[i + 1], 0x5555555555555555, 1);
    const SquareSet low[4] = {~(w[0] | w[1]), w[0] & ~w[1], w[1] & ~w[0], w[0] & w[1]};
    const SquareSet high[4] = {~(w[2] | w[3]), w[2] & ~w[3], w[3] & ~w[2], w[2] & w[3]};
    // Every entry is written: a cleared structure would cost a string store.
    MenSets m;
    for (int32_t code = 0; code <= BLACK_KING; ++code) m.by_code[code] = low[code & 3] & high[code >> 2];
    m.occupied = w[0] | w[1] | w[2] | w[3];
    // Black's codes are 7 (0111) and 8 to 12 (1xxx).
    m.by_side[BLACK] = w[3] | (w[2] & w[1] & w[0]);
    m.by_side[WHITE] = m.occupied & ~m.by_side[BLACK];
    return m;
}

}  // namespace

MenSets men_sets() { return read_men_sets(); }

int32_t evaluate() {
    // The game loop's own moves count plies too; the records stay in range.
    const int32_t ply = static_cast<uint32_t>(search_ply) < static_cast<uint32_t>(MAX_PLY) ? search_ply : MAX_PLY - 1;
    const PositionRecord& r = current_record();
    const int32_t s = side_to_move == WHITE ? 1 : -1;

    PhaseScores t = base_scores(r, s);
    base_score_at_ply[ply] = t.mg;
    const PawnHashEntry& pawns = pawn_entry(r);

    // Attack bytes and piece counts, rebuilt in full every time.
    const MenSets men = read_men_sets();
    const PieceCounts c[2] = {attacks_and_counts<WHITE>(men, pawns), attacks_and_counts<BLACK>(men, pawns)};
    attacked_men[WHITE] = men.by_side[WHITE] & c[BLACK].attacked;
    attacked_men[BLACK] = men.by_side[BLACK] & c[WHITE].attacked;
    t.mg += s * (c[WHITE].rooks_near_king - c[BLACK].rooks_near_king);
    // Release 0.4.3 has no separate threat finder: the evaluation fills the
    // record's threat slots from the bytes it has just built.
    if constexpr (kRelease043) find_threatened_pieces();

    const Material m = material_by_colour(r);
    HardEndings hard{};
    if (kRelease043 || r.material[0] + r.material[1] < SPECIAL_ENDGAME_MATERIAL) {
        int32_t score = 0;
        if (special_endgame_score(r, m, c, pawns, s, score)) return store_eval(ply, score);
        hard = hard_endings(m, c);
    }

    t.eg += knights_and_pawn_span(m, c, pawns);
    const int32_t npm = m.non_pawn[WHITE] + m.non_pawn[BLACK];

    const int32_t centre_type = pawns.centre_type;
    const int32_t pieces = bishop_pair_and_heavy_pieces(c[WHITE], c[BLACK], centre_type) -
                           bishop_pair_and_heavy_pieces(c[BLACK], c[WHITE], centre_type);
    const int32_t balance =
        material_balance_by_pawns(c[WHITE], m.pawns[WHITE]) - material_balance_by_pawns(c[BLACK], m.pawns[BLACK]);
    t.mg += s * (pieces + balance);
    t.eg += s * pieces;

    const KingTerms king = king_safety_and_pawn_storms(r, m, pawns);
    t.mg += s * king.shelter;
    king_safety_at_ply[WHITE][ply] = king.safety[WHITE];
    king_safety_at_ply[BLACK][ply] = king.safety[BLACK];

    // Centre control, pawn structure and passed pawns; release 0.4.3 keeps
    // the passed-pawn sums whole and has no pawn-ending term.
    const int32_t centre = centre_control_balance();
    const int32_t structure = pawn_structure_balance(pawns, c);
    PassedPawnScore passed[2];
    passed_pawn_scores(pawns, c, passed);
    t.eg += s * (passed[WHITE].endgame - passed[BLACK].endgame);
    if constexpr (!kRelease043) {
        for (PassedPawnScore& p : passed) p.value -= p.value / 4;
        if (m.non_pawn[WHITE] == 0 && m.non_pawn[BLACK] == 0) t.eg += eval_pawn_ending();
    }

    // Seventh rank, development, trapped bishops and shut-in rooks.
    const PhaseScores seventh_white = seventh_rank(WHITE, c[WHITE]);
    const PhaseScores seventh_black = seventh_rank(BLACK, c[BLACK]);
    t.mg += s * (seventh_white.mg - seventh_black.mg);
    t.eg += s * (seventh_white.eg - seventh_black.eg);
    const int32_t develop = development_balance(pawns);
    const int32_t trapped = trapped_and_shut_in_balance(pawns);
    t.mg += s * trapped;
    t.eg += s * trapped;

    add_composite_terms(t, {centre, structure, develop, {passed[WHITE], passed[BLACK]}}, king, c, s);
    return store_eval(ply, scale_hard_endings(phase_blend(t, npm), hard, s));
}
