#include <cstdlib>

#include "tablebases/table_files.h"
#include "tablebases/tablebases.h"

// A table of ours that cannot be opened or read ends the program: playing on
// with a part of the tables missing would hide the damage.
void tb_fatal(const char* message, const char* path) {
    std::printf("Tablebase file %s %s\n", path, message);
    std::fflush(stdout);
    std::exit(1);
}

int32_t tb_is_registered(int32_t id, int32_t side) {
    if (id < 1 || id > tb_table_count() || (side != 0 && side != 1)) return 0;
    return tb_files[id][side].file != nullptr ? 1 : 0;
}
