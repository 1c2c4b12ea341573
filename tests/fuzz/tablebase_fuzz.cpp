// Tablebase files, in the engine's own format, as start-up finds and checks
// them and the search probes them. The input's first byte picks the table,
// the second how its file is made: bit 0 the side to move (.nbw or .nbb),
// bit 1 the ".emd" suffix, bit 2 the file whole from the input (else the
// table's right header followed by the input as values, repeated, with the
// rest of the right size zero). A damaged file ends the program with status
// 1, as start-up does; a registered one gives every probe a score in the
// mate range, and the search with it stays sound.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/score.h"
#include "frontend/game_setup.h"
#include "frontend/init.h"
#include "fuzz_support.h"
#include "tablebases/egtb.h"
#include "tablebases/tablebases.h"

namespace {

constexpr size_t SHAPED_VALUE_BYTES = 65536;
constexpr int32_t PLACEMENTS = 64;

std::string table_file_name(int32_t id, int32_t mode) {
    char name[TB_NAME_SIZE];
    return std::string(tb_table_name(id, name)) + ((mode & 1) != 0 ? ".nbb" : ".nbw") + ((mode & 2) != 0 ? ".emd" : "");
}

void write_shaped_table(const std::string& name, int32_t id, int32_t side, const uint8_t* values, size_t count) {
    std::vector<uint8_t> bytes(TB_HEADER_SIZE);
    tb_file_header(id, side, bytes.data());
    const uint64_t value_bytes = 2 * tb_index_count(id);
    for (size_t i = 0; count > 0 && i < std::min<uint64_t>(value_bytes, SHAPED_VALUE_BYTES); ++i)
        bytes.push_back(values[i % count]);
    write_file(name.c_str(), bytes.data(), bytes.size());
    if (truncate(name.c_str(), static_cast<off_t>(TB_HEADER_SIZE + value_bytes)) != 0)
        fuzz_fail("cannot size a table file");
}

uint64_t next_random(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

// A FEN with the table's men on random squares, the first side white or
// black, either side to move.
std::string random_placement(int32_t id, uint64_t& state) {
    static constexpr char letters[TB_TYPES + 1] = {'p', 'n', 'b', 'r', 'q', 'k'};
    char squares[64];
    for (char& c : squares) c = '1';
    const TbMaterial& m = tb_material(id);
    const int32_t first_white = static_cast<int32_t>(next_random(state) & 1);
    auto put = [&](int32_t type, int32_t side) {
        const bool white = (side == 0) == (first_white == 1);
        for (;;) {
            const uint64_t s = next_random(state) % 64;
            if (squares[s] != '1') continue;
            squares[s] = white ? static_cast<char>(letters[type] - 'a' + 'A') : letters[type];
            return;
        }
    };
    for (int32_t side = 0; side < 2; ++side) {
        put(TB_TYPES, side);
        for (int32_t t = 0; t < TB_TYPES; ++t)
            for (int32_t i = 0; i < m.count[side][t]; ++i) put(t, side);
    }
    std::string fen;
    for (int32_t rank = 7; rank >= 0; --rank) {
        for (int32_t file = 0; file < 8; ++file) fen += squares[8 * rank + file];
        if (rank > 0) fen += '/';
    }
    return fen + ((next_random(state) & 1) != 0 ? " w - - 0 1" : " b - - 0 1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return -1;
    restart_engine_state(FUZZ_TABLE_MB);
    const int32_t id = 1 + data[0] % tb_table_count();
    const int32_t mode = data[1];
    const std::string name = table_file_name(id, mode);
    if ((mode & 4) != 0)
        write_file(name.c_str(), data + 2, size - 2);
    else
        write_shaped_table(name, id, mode & 1, data + 2, size - 2);

    int status = 0;
    const bool ended = ends_program(egtb_init, status);
    std::remove(name.c_str());
    if (ended) {
        if (status != 1) fuzz_fail("a damaged table ends the program with another status than 1");
        return 0;
    }
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (size_t i = 0; i < size; ++i) state = (state ^ data[i]) * 0x100000001B3ull;
    if (state == 0) state = 1;  // the one state the generator never leaves
    bool searched = false;
    for (int32_t n = 0; n < PLACEMENTS; ++n) {
        if (set_up_game(random_placement(id, state).c_str()) != 0) continue;
        int32_t score = 0;
        if (egtb_probe(&score) != 0 && (score < -MATE_SCORE || score > MATE_SCORE))
            fuzz_fail("a table score outside the mate range");
        if (!searched) {
            check_search(3);
            searched = true;
        }
    }
    return 0;
}
