// Usage: tbgen DIRECTORY TABLE...   e.g. tbgen tb kqk krk kpk kbnk krkn
//        tbgen DIRECTORY all[3|4]   every table the generator can make, of
//                                   up to 3 or 4 men (all: 4)
// Writes the named tables and every smaller table they lead to into the
// directory, which must exist, each as soon as it is made; says first how
// many tables that is, then for each its time, its won, drawn and lost
// positions and its longest mate.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/tbgen/tbgen.h"

namespace {

const char* output_directory;

int32_t id_of(const char* name) {
    char buffer[TB_NAME_SIZE];
    for (int32_t id = 1; id <= tb_table_count(); ++id)
        if (std::strcmp(tb_table_name(id, buffer), name) == 0) return id;
    return 0;
}

}  // namespace

void table_finished(const GenTable& table) {
    if (!write_table(table, output_directory)) std::exit(1);
    print_summary(table);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tbgen DIRECTORY TABLE... | all | all3 | all4\n");
        return 2;
    }
    // A log or a pipe sees each table's line when the table is done, not all
    // of them at the end of a run of minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    std::vector<int32_t> requested;
    for (int32_t a = 2; a < argc; ++a) {
        const char* name = argv[a];
        if (std::strcmp(name, "all") == 0 || std::strcmp(name, "all3") == 0 || std::strcmp(name, "all4") == 0) {
            const int32_t men = name[3] == '3' ? 3 : TB_MAX_MEN;
            for (int32_t id = 1; id <= tb_table_count(); ++id)
                if (tb_men(id) <= men && table_supported(id)) requested.push_back(id);
            continue;
        }
        const int32_t id = id_of(name);
        if (id == 0) {
            std::fprintf(stderr, "tbgen: unknown table %s\n", name);
            return 2;
        }
        if (!table_supported(id)) {
            std::fprintf(stderr, "tbgen: no table %s: pawns of both colours need en passant\n", name);
            return 1;
        }
        requested.push_back(id);
    }
    // Before any work: a directory that takes no files would otherwise fail
    // the first write, after minutes of it.
    if (!directory_writable(argv[1])) return 1;
    output_directory = argv[1];
    const int32_t count = tables_to_make(requested);
    std::printf("Making %d table%s in %s\n", count, count == 1 ? "" : "s", output_directory);
    init_geometry();
    for (const int32_t id : requested) generated_table(id);
    return 0;
}
