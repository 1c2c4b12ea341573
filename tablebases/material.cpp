// The catalogue of tables: every material balance of up to TB_MAX_MEN men
// with the stronger side first, its name, its index function and the header
// its files carry.
#include <array>
#include <cstring>
#include <utility>

#include "tablebases/table_files.h"
#include "tablebases/tablebases.h"

namespace {

// Per-type counts run pawn, knight, bishop, rook, queen, as tb_table_name's letters show.
constexpr int32_t type_weight[TB_TYPES] = {1, 3, 3, 5, 9};

constexpr int32_t side_weight(const uint8_t* count) {
    int32_t w = 0;
    for (int32_t t = 0; t < TB_TYPES; ++t) w += type_weight[t] * count[t];
    return w;
}

// > 0 when side a is the stronger: more weight, then more of the heavier
// types, queens first; 0 for equal sides.
constexpr int32_t compare_sides(const uint8_t* a, const uint8_t* b) {
    // Rook and pawn against knight and bishop both weigh 6 with no queens, so the rook decides and
    // returns 1; only identical counts give 0.
    if (side_weight(a) != side_weight(b)) return side_weight(a) - side_weight(b);
    for (int32_t t = TB_TYPES - 1; t >= 0; --t)
        if (a[t] != b[t]) return a[t] - b[t];
    return 0;
}

constexpr int32_t men_of_side(const uint8_t* count) {
    int32_t n = 0;
    for (int32_t t = 0; t < TB_TYPES; ++t) n += count[t];
    return n;
}

// Every side of at most two men besides the king.
constexpr int32_t SIDE_CHOICES = 1 + 5 + 15;

// Entry 0 is the bare king; each type then has its single man and its pairs with itself and every
// later type, so pawns give p, pp, pn, pb, pr, pq.
constexpr std::array<std::array<uint8_t, TB_TYPES>, SIDE_CHOICES> side_choices = [] {
    std::array<std::array<uint8_t, TB_TYPES>, SIDE_CHOICES> s{};
    int32_t n = 1;
    for (int32_t a = 0; a < TB_TYPES; ++a) {
        s[n++][a] = 1;
        for (int32_t b = a; b < TB_TYPES; ++b) {
            ++s[n][a];
            ++s[n++][b];
        }
    }
    return s;
}();

// Counts each pairing once: the first side needs a man, the two kings count towards the total, and
// as compare_sides is 0 only for identical sides, just one order of two different sides passes.
// Bare kings have no table.
constexpr int32_t count_tables() {
    int32_t n = 0;
    for (const auto& a : side_choices)
        for (const auto& b : side_choices)
            if (men_of_side(a.data()) > 0 && 2 + men_of_side(a.data()) + men_of_side(b.data()) <= TB_MAX_MEN &&
                compare_sides(a.data(), b.data()) >= 0)
                ++n;
    return n;
}

constexpr int32_t TABLE_COUNT = count_tables();
static_assert(TABLE_COUNT <= TB_MAX_TABLES);

// Index 0 is unused, so that ids index the catalogue directly.
constexpr std::array<TbMaterial, TABLE_COUNT + 1> catalogue = [] {
    std::array<TbMaterial, TABLE_COUNT + 1> c{};
    int32_t n = 1;
    // The count_tables filter taken by men from 3 up fills exactly TABLE_COUNT entries, ids of
    // smaller tables first.
    for (int32_t men = 3; men <= TB_MAX_MEN; ++men)
        for (const auto& a : side_choices)
            for (const auto& b : side_choices)
                if (men_of_side(a.data()) > 0 && 2 + men_of_side(a.data()) + men_of_side(b.data()) == men &&
                    compare_sides(a.data(), b.data()) >= 0) {
                    for (int32_t t = 0; t < TB_TYPES; ++t) {
                        c[n].count[0][t] = a[t];
                        c[n].count[1][t] = b[t];
                    }
                    ++n;
                }
    return c;
}();

// The first king's squares after the symmetry: a1-d1-d4 without pawns.
constexpr std::array<int8_t, 64> triangle_slot = [] {
    std::array<int8_t, 64> t{};
    int8_t n = 0;
    for (int32_t s = 0; s < 64; ++s) t[s] = -1;
    // Squares count 8 * rank + file; rank r keeps files r to 3, giving 4 + 3 + 2 + 1 = 10 slots,
    // so square 11 (rank 1, file 3) is slot 6.
    for (int32_t rank = 0; rank < 4; ++rank)
        for (int32_t file = rank; file < 4; ++file) t[8 * rank + file] = n++;
    return t;
}();
constexpr int32_t TRIANGLE_SQUARES = 10;
constexpr int32_t HALF_BOARD_SQUARES = 32;

constexpr std::array<int8_t, TRIANGLE_SQUARES> triangle_square = [] {
    std::array<int8_t, TRIANGLE_SQUARES> t{};
    for (int32_t s = 0; s < 64; ++s)
        if (triangle_slot[s] >= 0) t[triangle_slot[s]] = static_cast<int8_t>(s);
    return t;
}();

bool valid_id(int32_t id) { return id >= 1 && id <= TABLE_COUNT; }

// The men's squares in table order; returns their number.
int32_t ordered_squares(int32_t id, const int32_t* first, const int32_t* second, int32_t invert, int32_t* out) {
    const TbMaterial& m = catalogue[id];
    const int32_t* lists[2] = {first, second};
    // With sides exchanged, XOR 56 mirrors the ranks.
    const int32_t flip = invert ? 56 : 0;
    int32_t n = 0;
    for (int32_t side = 0; side < 2; ++side) {
        // Out gets the first side's king and men by type, pawns first, then the second side's;
        // lists keep three entries per type, of which only the table's counts are read.
        out[n++] = (lists[side][TB_KING_ENTRY] & 63) ^ flip;
        for (int32_t t = 0; t < TB_TYPES; ++t)
            for (int32_t i = 0; i < m.count[side][t]; ++i) out[n++] = (lists[side][3 * t + i] & 63) ^ flip;
    }
    return n;
}

// The third argument is not read; each function forwards its id to tb_index.
template <int32_t Id>
uint64_t index_function(const int32_t* first, const int32_t* second, int32_t, int32_t invert) {
    return tb_index(Id, first, second, invert);
}

template <size_t... Ids>
constexpr std::array<TbIndexFunction, sizeof...(Ids)> make_index_functions(std::index_sequence<Ids...>) {
    return {index_function<static_cast<int32_t>(Ids)>...};
}

// Entry 0 is included; tb_index answers its invalid id with 0.
constexpr std::array<TbIndexFunction, TABLE_COUNT + 1> index_functions =
    make_index_functions(std::make_index_sequence<TABLE_COUNT + 1>{});

}  // namespace

int32_t tb_table_count() { return TABLE_COUNT; }

// Ids outside 1..TABLE_COUNT read the all-zero entry 0: two men, no pawns, named kk.
const TbMaterial& tb_material(int32_t id) { return catalogue[valid_id(id) ? id : 0]; }

int32_t tb_men(int32_t id) {
    const TbMaterial& m = tb_material(id);
    return 2 + men_of_side(m.count[0]) + men_of_side(m.count[1]);
}

bool tb_has_pawns(int32_t id) {
    const TbMaterial& m = tb_material(id);
    return m.count[0][0] + m.count[1][0] > 0;
}

char* tb_table_name(int32_t id, char* buffer) {
    static constexpr char letters[TB_TYPES] = {'p', 'n', 'b', 'r', 'q'};
    const TbMaterial& m = tb_material(id);
    int32_t n = 0;
    // Each side is k then its men from queen down: rook and pawn against a knight make krpkn, so
    // the buffer needs tb_men + 1 characters.
    for (int32_t side = 0; side < 2; ++side) {
        buffer[n++] = 'k';
        for (int32_t t = TB_TYPES - 1; t >= 0; --t)
            for (int32_t i = 0; i < m.count[side][t]; ++i) buffer[n++] = letters[t];
    }
    buffer[n] = '\0';
    return buffer;
}

uint64_t tb_index_count(int32_t id) {
    if (!valid_id(id)) return 0;
    // King placements, 32 with pawns or 10 without, times 64 per other man, occupied squares
    // included: KR against K has 10 * 64 * 64 = 40960 entries.
    uint64_t count = tb_has_pawns(id) ? HALF_BOARD_SQUARES : TRIANGLE_SQUARES;
    for (int32_t i = 1; i < tb_men(id); ++i) count *= 64;
    return count;
}

// The first king fixes the symmetry: with pawns only the left-right mirror
// is free, without them the king is brought into the a1-d1-d4 triangle.
uint64_t tb_index(int32_t id, const int32_t* first, const int32_t* second, int32_t invert) {
    if (!valid_id(id)) return 0;
    int32_t squares[TB_MAX_MEN];
    const int32_t n = ordered_squares(id, first, second, invert, squares);
    const int32_t king = squares[0];
    const bool pawns = tb_has_pawns(id);
    // Files e-h mirror to a-d; without pawns ranks 5-8 mirror too and a king above the diagonal
    // swaps file and rank. A first king on g6 (46) goes to b6 (41), b3 (17), then c2 (10),
    // triangle slot 5; every man moves with it.
    const int32_t file_flip = (king & 7) > 3 ? 7 : 0;
    const int32_t rank_flip = !pawns && (king >> 3) > 3 ? 56 : 0;
    const int32_t oriented_king = king ^ file_flip ^ rank_flip;
    const bool transpose = !pawns && (oriented_king >> 3) > (oriented_king & 7);
    for (int32_t i = 0; i < n; ++i) {
        int32_t s = squares[i] ^ file_flip ^ rank_flip;
        if (transpose) s = ((s & 7) << 3) | (s >> 3);
        squares[i] = s;
    }
    // With pawns the king packs as rank * 4 + file, so e2 mirrored to d2 is slot 7; each later man
    // adds a base-64 digit.
    uint64_t index = pawns ? static_cast<uint64_t>(squares[0]) / 8 * 4 + (squares[0] & 7)
                           : static_cast<uint64_t>(triangle_slot[squares[0]]);
    for (int32_t i = 1; i < n; ++i) index = index * 64 + static_cast<uint64_t>(squares[i]);
    return index;
}

void tb_squares_of_index(int32_t id, uint64_t index, int32_t* squares) {
    const int32_t n = tb_men(id);
    // Undoes tb_index's digits, last man first, in the oriented frame; what remains is the king
    // slot, taken modulo 10 without pawns.
    for (int32_t i = n - 1; i >= 1; --i) {
        squares[i] = static_cast<int32_t>(index % 64);
        index /= 64;
    }
    const int32_t slot = static_cast<int32_t>(index);
    squares[0] = tb_has_pawns(id) ? slot / 4 * 8 + slot % 4 : triangle_square[slot % TRIANGLE_SQUARES];
}

void tb_file_header(int32_t id, int32_t side, uint8_t* header) {
    // Byte 6 holds the side, 7 the men, 8 on both sides' counts, 24 to 31 the entry count least
    // significant byte first; unwritten bytes stay zero.
    std::memset(header, 0, TB_HEADER_SIZE);
    std::memcpy(header, "VLTB", 4);
    header[4] = 1;
    header[6] = static_cast<uint8_t>(side);
    header[7] = static_cast<uint8_t>(tb_men(id));
    const TbMaterial& m = tb_material(id);
    for (int32_t t = 0; t < TB_TYPES; ++t) {
        header[8 + t] = m.count[0][t];
        header[8 + TB_TYPES + t] = m.count[1][t];
    }
    const uint64_t entries = tb_index_count(id);
    for (int32_t i = 0; i < 8; ++i) header[24 + i] = static_cast<uint8_t>(entries >> (8 * i));
}

bool tb_value_is_valid(int32_t value) {
    // Accepts a draw, the no-value mark and, on each side, the TB_MAX_DISTANCE values nearest the
    // mate value, TB_MATE_VALUE itself included.
    return value == 0 || value == TB_NO_VALUE ||
           (value <= TB_MATE_VALUE && value > TB_MATE_VALUE - TB_MAX_DISTANCE) ||
           (value >= -TB_MATE_VALUE && value < -TB_MATE_VALUE + TB_MAX_DISTANCE);
}

int32_t tb_find_by_counters(const int32_t* counters) {
    uint8_t sides[2][TB_TYPES];
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t t = 0; t < TB_TYPES; ++t) {
            // Counters hold the first side's five types, then the second's.
            const int32_t c = counters[TB_TYPES * side + t];
            if (c < 0 || c > 2) return 0;  // no table has more than two of a kind
            sides[side][t] = static_cast<uint8_t>(c);
        }
    // Positive id when the first half is the table's stronger side, negative when it matches
    // exchanged; identical sides pass the first test and stay positive, material without a table
    // gives 0.
    for (int32_t id = 1; id <= TABLE_COUNT; ++id) {
        if (std::memcmp(catalogue[id].count[0], sides[0], TB_TYPES) == 0 &&
            std::memcmp(catalogue[id].count[1], sides[1], TB_TYPES) == 0)
            return id;
        if (std::memcmp(catalogue[id].count[0], sides[1], TB_TYPES) == 0 &&
            std::memcmp(catalogue[id].count[1], sides[0], TB_TYPES) == 0)
            return -id;
    }
    return 0;
}

// The side argument is not read; invalid ids get entry 0.
TbIndexFunction tb_index_function(int32_t id, int32_t) { return index_functions[valid_id(id) ? id : 0]; }
