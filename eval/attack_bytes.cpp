#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "board/attack.h"
#include "board/board.h"
#include "board/exchange_table.h"
#include "eval/attack_bytes.h"
#include "eval/sides.h"
#include "eval/square_set_attacks.h"
#include "eval/tables.h"

namespace {

constexpr int32_t knight_mobility[9] = {0, 0, 0, 1, 2, 3, 4, 4, 4};
constexpr int32_t bishop_mobility[16] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 0};
constexpr int32_t rook_mobility[16] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 0};

constexpr int32_t at_most(int32_t value, int32_t limit) { return value < limit ? value : limit; }

// The piece terms both builders add on their way, written once so that the
// two builders cannot come to score a man differently.

// A bishop shut in by its own pawns on its colour, centre ones counting
// more, while the centre is closed; the fewer squares it reaches, the worse.
template <int32_t Side>
int32_t bad_bishop(const PawnHashEntry& pawns, bool light, int32_t mobility) {
    const int32_t own_colour_pawns = light ? pawns.light_pawns[Side] + 4 * pawns.light_centre_pawns[Side]
                                           : pawns.dark_pawns[Side] + 4 * pawns.dark_centre_pawns[Side];
    return own_colour_pawns > 14 && pawns.centre_type == 2 ? std::max(40 - 2 * mobility, 0) : 0;
}

// A rook on a file without own pawns: mobility, and a middlegame bonus on
// or beside the enemy king's file.
inline void open_file_rook(int32_t own_files, int32_t enemy_king_file, int32_t file, int32_t& mobility,
                           int32_t& rooks_near_king) {
    if ((own_files & (1 << file)) == 0) {
        mobility += 2;
        if (std::abs(enemy_king_file - file) <= 1) rooks_near_king += 20;
    }
}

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
    const int32_t own_files = pawns.pawn_files[Side];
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
        switch (static_cast<PieceKind>(code - own_piece(Side, EMPTY))) {
            case KNIGHT: {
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
            case BISHOP: {
                ++c.bishops;
                const bool light = square_colour[sq] == 0;
                c.bishop_colours |= light ? LIGHT_BISHOP : DARK_BISHOP;
                int32_t count = 0;
                for (int32_t d : bishop_dirs) count += slider_ray<Side, ATTACK_MINOR, true>(sq, d);
                c.mobility += bishop_mobility[at_most(count, 15)];
                c.bad_bishops += bad_bishop<Side>(pawns, light, count);
                break;
            }
            case ROOK: {
                ++c.rooks;
                if (relative_rank(Side, sq) >= 6) c.seventh_rank += 2;
                open_file_rook(own_files, enemy_king_file, file_of(sq), c.mobility, c.rooks_near_king);
                int32_t count = 0;
                for (int32_t d : rook_dirs) count += slider_ray<Side, ATTACK_ROOK, false>(sq, d);
                c.mobility += rook_mobility[at_most(count, 15)];
                break;
            }
            case QUEEN: {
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

}  // namespace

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
    const int32_t own_files = pawns.pawn_files[Side];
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
        bad_bishops += bad_bishop<Side>(pawns, light, r.mobility);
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
        open_file_rook(own_files, enemy_king_file, n >> 3, mobility, rooks_near_king);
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

template PieceCounts attacks_and_counts<WHITE>(const MenSets& m, const PawnHashEntry& pawns);
template PieceCounts attacks_and_counts<BLACK>(const MenSets& m, const PawnHashEntry& pawns);
