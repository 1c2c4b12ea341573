// Retrograde analysis. Every legal position starts with its mate or
// stalemate, the best value of its captures and promotions (looked up in the
// smaller tables) and a count of its other moves. Positions are then settled
// level by level, a level being the plies to mate: a position one move before
// a lost one is won one ply later; a position whose moves all reach won
// positions is lost when its last such successor is settled, unless a
// capture or promotion holds out longer. What is left at the end is a draw.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "board/attack.h"
#include "board/movegen.h"
#include "tools/tbgen/tbgen.h"

namespace {

constexpr int16_t UNRESOLVED = INT16_MIN;
constexpr int16_t NO_CONVERSION = INT16_MIN;
constexpr int32_t MAX_LEVEL = 2 * TB_MAX_DISTANCE;

std::unique_ptr<GenTable> tables[64];

// The value of a position for the side to move, from a successor's value.
int32_t value_before(int32_t successor) {
    if (successor < 0) return -successor;
    if (successor > 0) return 1 - successor;
    return 0;
}

// Plies to mate of a win or loss value.
int32_t level_of(int32_t value) {
    return value > 0 ? 2 * (TB_MATE_VALUE + 1 - value) - 1 : 2 * (value + TB_MATE_VALUE);
}

void place(Men& men, uint64_t index) {
    for (int32_t i = 0; i < men.count; ++i) men.square[i] = static_cast<int8_t>(index >> (6 * i) & 63);
}

Men layout_of(int32_t id) {
    const TbMaterial& m = tb_material(id);
    Men men{};
    for (int8_t side = 0; side < 2; ++side) {
        men.type[men.count] = KING_TYPE;
        men.colour[men.count++] = side;
        for (int8_t t = 0; t < TB_TYPES; ++t)
            for (int32_t i = 0; i < m.count[side][t]; ++i) {
                men.type[men.count] = t;
                men.colour[men.count++] = side;
            }
    }
    return men;
}

bool legal(const Men& men, int32_t side) {
    const uint64_t occupied = occupancy(men);
    if (__builtin_popcountll(occupied) != men.count) return false;
    for (int32_t i = 0; i < men.count; ++i)
        if (men.type[i] == 0 && (men.square[i] / 8 == 0 || men.square[i] / 8 == 7)) return false;
    return !in_check(men, side ^ 1);
}

struct Work {
    GenTable& table;
    std::vector<uint8_t> moves_left[2];
    std::vector<int16_t> conversion[2];
    std::vector<uint8_t> settled[2];
    std::vector<std::vector<uint32_t>> levels;
};

uint32_t item(int32_t side, uint64_t index) { return static_cast<uint32_t>(index) | static_cast<uint32_t>(side) << 31; }

void schedule(Work& w, int32_t side, uint64_t index, int32_t value) {
    const int32_t level = level_of(value);
    if (level >= MAX_LEVEL) {
        std::fprintf(stderr, "tbgen: a mate longer than %d moves does not fit the format\n", TB_MAX_DISTANCE);
        std::exit(1);
    }
    w.levels[level].push_back(item(side, index));
}

void start_position(Work& w, int32_t side, uint64_t index) {
    Men men = w.table.layout;
    place(men, index);
    int16_t& value = w.table.value[side][index];
    if (!legal(men, side)) {
        value = TB_NO_VALUE;
        return;
    }
    GenMove moves[MAX_GEN_MOVES];
    const int32_t n = generate_moves(men, side, moves);
    int32_t legal_moves = 0, quiet = 0, best = NO_CONVERSION;
    for (int32_t i = 0; i < n; ++i) {
        const Men after = apply_move(men, moves[i]);
        if (in_check(after, side)) continue;
        ++legal_moves;
        if (moves[i].captured < 0 && moves[i].promotion < 0) {
            ++quiet;
            continue;
        }
        const int32_t v = value_before(lookup_value(after, side ^ 1));
        if (v > best) best = v;
    }
    w.moves_left[side][index] = static_cast<uint8_t>(quiet);
    w.conversion[side][index] = static_cast<int16_t>(best);
    if (legal_moves == 0) {
        value = in_check(men, side) ? -TB_MATE_VALUE : 0;
        if (value != 0) schedule(w, side, index, value);
    } else if (quiet == 0) {
        value = static_cast<int16_t>(best);
        if (value != 0) schedule(w, side, index, value);
    } else {
        value = UNRESOLVED;
        if (best > 0) schedule(w, side, index, best);
    }
}

// Hands a settled value on to the positions one move before it.
void settle_predecessors(Work& w, int32_t side, uint64_t index, int32_t value) {
    Men men = w.table.layout;
    place(men, index);
    const uint64_t occupied = occupancy(men);
    const int32_t mover = side ^ 1;
    int8_t origins[32];
    for (int32_t m = 0; m < men.count; ++m) {
        if (men.colour[m] != mover) continue;
        const int8_t at = men.square[m];
        const int32_t n = origins_of(men, occupied, m, origins);
        for (int32_t k = 0; k < n; ++k) {
            men.square[m] = origins[k];
            const uint64_t before = full_index(men);
            int16_t& v = w.table.value[mover][before];
            if (v != UNRESOLVED) continue;
            if (value < 0) {
                v = static_cast<int16_t>(-value);
                schedule(w, mover, before, v);
            } else if (--w.moves_left[mover][before] == 0) {
                const int32_t lost = 1 - value;
                const int32_t conversion = w.conversion[mover][before];
                if (conversion == NO_CONVERSION || conversion <= lost) {
                    v = static_cast<int16_t>(lost);
                    schedule(w, mover, before, v);
                } else if (conversion == 0) {
                    v = 0;
                } else if (conversion < 0) {
                    schedule(w, mover, before, conversion);
                }
                // A winning conversion is already scheduled at its own level.
            }
        }
        men.square[m] = at;
    }
}

void generate(GenTable& table) {
    uint64_t size = 1;
    for (int32_t i = 0; i < table.layout.count; ++i) size *= 64;
    Work w{table, {}, {}, {}, std::vector<std::vector<uint32_t>>(MAX_LEVEL + 1)};
    for (int32_t side = 0; side < 2; ++side) {
        table.value[side].assign(size, 0);
        w.moves_left[side].assign(size, 0);
        w.conversion[side].assign(size, NO_CONVERSION);
        w.settled[side].assign(size, 0);
    }
    for (int32_t side = 0; side < 2; ++side)
        for (uint64_t index = 0; index < size; ++index) start_position(w, side, index);

    for (int32_t level = 0; level < MAX_LEVEL; ++level) {
        for (size_t k = 0; k < w.levels[level].size(); ++k) {
            const uint32_t it = w.levels[level][k];
            const int32_t side = static_cast<int32_t>(it >> 31);
            const uint64_t index = it & 0x7FFFFFFF;
            if (w.settled[side][index]) continue;
            int16_t& v = table.value[side][index];
            if (v == UNRESOLVED) {
                // A capture or promotion whose value is reached at this level.
                if (level_of(w.conversion[side][index]) != level) continue;
                v = w.conversion[side][index];
            }
            if (v == 0 || v == TB_NO_VALUE || level_of(v) != level) continue;
            w.settled[side][index] = 1;
            settle_predecessors(w, side, index, v);
        }
        std::vector<uint32_t>().swap(w.levels[level]);
    }
    for (int32_t side = 0; side < 2; ++side)
        for (int16_t& v : table.value[side])
            if (v == UNRESOLVED) v = 0;
}

// Time spent on the tables that the one being made needed first.
double nested_seconds;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The table of a material, when it has one, joins the tables to count.
void wait_for_table_of(const int32_t* counters, std::vector<int32_t>& waiting) {
    const int32_t id = tb_find_by_counters(counters);
    if (id != 0) waiting.push_back(id < 0 ? -id : id);
}

}  // namespace

uint64_t full_index(const Men& men) {
    uint64_t index = 0;
    for (int32_t i = men.count - 1; i >= 0; --i) index = index << 6 | static_cast<uint64_t>(men.square[i]);
    return index;
}

bool table_supported(int32_t id) {
    const TbMaterial& m = tb_material(id);
    return id >= 1 && id <= tb_table_count() && (m.count[0][0] == 0 || m.count[1][0] == 0);
}

int32_t tables_to_make(const std::vector<int32_t>& ids) {
    std::vector<bool> counted(static_cast<size_t>(tb_table_count()) + 1);
    std::vector<int32_t> waiting = ids;
    int32_t count = 0;
    while (!waiting.empty()) {
        const int32_t id = waiting.back();
        waiting.pop_back();
        if (counted[id]) continue;
        counted[id] = true;
        ++count;
        const TbMaterial& m = tb_material(id);
        int32_t counters[10];
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t t = 0; t < TB_TYPES; ++t) counters[TB_TYPES * side + t] = m.count[side][t];
        for (int32_t k = 0; k < 10; ++k) {
            if (counters[k] == 0) continue;
            --counters[k];
            wait_for_table_of(counters, waiting);  // the man captured
            if (k % TB_TYPES == 0)
                for (int32_t t = 1; t < TB_TYPES; ++t) {  // the pawn promoted
                    ++counters[k + t];
                    wait_for_table_of(counters, waiting);
                    --counters[k + t];
                }
            ++counters[k];
        }
    }
    return count;
}

const GenTable& generated_table(int32_t id) {
    if (tables[id] == nullptr) {
        tables[id] = std::make_unique<GenTable>();
        tables[id]->id = id;
        tables[id]->layout = layout_of(id);
        const double outer_nested = nested_seconds;
        nested_seconds = 0;
        const auto started = std::chrono::steady_clock::now();
        generate(*tables[id]);
        tables[id]->seconds = seconds_since(started) - nested_seconds;
        table_finished(*tables[id]);
        // Its writing is no part of the table that needed it either.
        nested_seconds = outer_nested + seconds_since(started);
    }
    return *tables[id];
}

int32_t lookup_value(const Men& men, int32_t side) {
    int32_t counters[10] = {};
    for (int32_t i = 0; i < men.count; ++i)
        if (men.type[i] != KING_TYPE) ++counters[TB_TYPES * men.colour[i] + men.type[i]];
    int32_t id = tb_find_by_counters(counters);
    if (id == 0) return 0;  // bare kings
    int32_t first = 0, flip = 0;
    if (id < 0) {
        id = -id;
        first = 1;
        flip = 56;
        side ^= 1;
    }
    const GenTable& table = generated_table(id);
    // Place the men in the table's order: each slot takes the next unused
    // man of its colour and type.
    Men placed = table.layout;
    bool used[TB_MAX_MEN] = {};
    for (int32_t slot = 0; slot < placed.count; ++slot)
        for (int32_t i = 0; i < men.count; ++i)
            if (!used[i] && (men.colour[i] ^ first) == placed.colour[slot] && men.type[i] == placed.type[slot]) {
                used[i] = true;
                placed.square[slot] = static_cast<int8_t>(men.square[i] ^ flip);
                break;
            }
    const int32_t v = table.value[side][full_index(placed)];
    if (v == TB_NO_VALUE || v == UNRESOLVED) {
        std::fprintf(stderr, "tbgen: a successor position has no value\n");
        std::exit(1);
    }
    return v;
}
