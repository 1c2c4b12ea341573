// Usage: tbgen DIRECTORY TABLE...   e.g. tbgen tb kqk krk kpk kbnk krkn
//        tbgen DIRECTORY all[3|4]   every table the generator can make, of
//                                   up to 3 or 4 men (all: 4)
// Writes the named tables and every smaller table they lead to, and prints
// for each its time, its won, drawn and lost positions and its longest mate.
#include <cstdio>
#include <cstring>

#include "tools/tbgen/tbgen.h"

namespace {

int32_t id_of(const char* name) {
    char buffer[TB_NAME_SIZE];
    for (int32_t id = 1; id <= tb_table_count(); ++id)
        if (std::strcmp(tb_table_name(id, buffer), name) == 0) return id;
    return 0;
}

void print_summary(const GenTable& table) {
    char name[TB_NAME_SIZE];
    std::printf("%-6s %6.2fs", tb_table_name(table.id, name), table.seconds);
    for (int32_t side = 0; side < 2; ++side) {
        uint64_t won = 0, drawn = 0, lost = 0;
        int32_t longest = 0;
        for (const int16_t v : table.value[side]) {
            if (v == TB_NO_VALUE) continue;
            if (v > 0) {
                ++won;
                if (TB_MATE_VALUE + 1 - v > longest) longest = TB_MATE_VALUE + 1 - v;
            } else if (v < 0) {
                ++lost;
            } else {
                ++drawn;
            }
        }
        std::printf("  %s to move: won %llu drawn %llu lost %llu, longest mate %d", side == 0 ? "first" : "second",
                    static_cast<unsigned long long>(won), static_cast<unsigned long long>(drawn),
                    static_cast<unsigned long long>(lost), longest);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tbgen DIRECTORY TABLE... | all | all3 | all4\n");
        return 2;
    }
    init_geometry();
    for (int32_t a = 2; a < argc; ++a) {
        const char* name = argv[a];
        if (std::strcmp(name, "all") == 0 || std::strcmp(name, "all3") == 0 || std::strcmp(name, "all4") == 0) {
            const int32_t men = name[3] == '3' ? 3 : TB_MAX_MEN;
            for (int32_t id = 1; id <= tb_table_count(); ++id)
                if (tb_men(id) <= men && table_supported(id)) generated_table(id);
            continue;
        }
        const int32_t id = id_of(name);
        if (id == 0) {
            std::fprintf(stderr, "tbgen: unknown table %s\n", name);
            return 2;
        }
        generated_table(id);
    }
    for (const int32_t id : generated_ids()) {
        const GenTable& table = generated_table(id);
        print_summary(table);
        if (!write_table(table, argv[1])) return 1;
    }
    return 0;
}
