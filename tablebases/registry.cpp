// Finding the table files in the directory list and registering those whose
// header and size are right. A file of another format that only carries a
// table's name (a Nalimov table, say), and anything there that is not a
// regular file, is reported and passed over. A file of ours that cannot be
// used ends the program: playing on with a part of the tables missing would
// hide the damage.
#include <cstring>
#include <sys/stat.h>

#include "platform/files.h"
#include "tablebases/table_files.h"
#include "tablebases/tablebases.h"

namespace {

constexpr int32_t MAX_DIRECTORIES = 64;
constexpr int32_t DIRECTORY_LIST_SIZE = 256;
constexpr const char* side_suffix[2] = {".nbw", ".nbb"};
constexpr const char* extra_suffix[2] = {"", ".emd"};

bool is_separator(char c) { return c == ';' || c == ',' || c == ':'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits the list in place into trimmed, non-empty directory names.
int32_t split_directories(char* list, char** directories) {
    int32_t count = 0;
    char* p = list;
    while (*p != '\0' && count < MAX_DIRECTORIES) {
        while (*p != '\0' && (is_separator(*p) || is_blank(*p))) ++p;
        if (*p == '\0') break;
        char* start = p;
        while (*p != '\0' && !is_separator(*p)) ++p;
        char* end = p;
        if (*p != '\0') *p++ = '\0';
        while (end > start && is_blank(end[-1])) *--end = '\0';
        directories[count++] = start;
    }
    return count;
}

void close_all() {
    for (auto& table : tb_files)
        for (TbFile& f : table) {
            if (f.file != nullptr) std::fclose(f.file);
            f = TbFile{};
        }
}

// Opens and checks one candidate; false when there is no such file or it is
// not one of ours.
bool register_file(int32_t id, int32_t side, const char* path) {
    std::FILE* file = nullptr;
    switch (open_regular_file(path, &file)) {
        case FILE_OPENED: break;
        case FILE_MISSING: return false;
        case FILE_NOT_REGULAR:
            std::printf("Tablebase file %s is not a regular file: not used\n", path);
            return false;
        case FILE_FAILED: tb_fatal("cannot be opened", path);
    }
    uint8_t expected[TB_HEADER_SIZE];
    uint8_t header[TB_HEADER_SIZE];
    tb_file_header(id, side, expected);
    struct stat status;
    const uint64_t entries = tb_index_count(id);
    const size_t got = std::fread(header, 1, TB_HEADER_SIZE, file);
    if (got < 4 || std::memcmp(header, expected, 4) != 0) {
        std::fclose(file);
        std::printf("Tablebase file %s has an unknown format: not used\n", path);
        return false;
    }
    if (got != TB_HEADER_SIZE || std::memcmp(header, expected, TB_HEADER_SIZE) != 0 ||
        fstat(fileno(file), &status) != 0 ||
        static_cast<uint64_t>(status.st_size) != TB_HEADER_SIZE + 2 * entries) {
        std::fclose(file);
        tb_fatal("is damaged", path);
    }
    TbFile& f = tb_files[id][side];
    f.file = file;
    f.entries = entries;
    std::snprintf(f.path, sizeof f.path, "%s", path);
    return true;
}

}  // namespace

int32_t tb_init(const char* directories) {
    close_all();
    tb_clear_cache();
    char list[DIRECTORY_LIST_SIZE];
    std::snprintf(list, sizeof list, "%s", directories != nullptr ? directories : "");
    char* names[MAX_DIRECTORIES];
    int32_t count = split_directories(list, names);
    if (count == 0) {
        static char current[] = ".";
        names[count++] = current;
    }
    int32_t max_men = 0;
    char table[TB_NAME_SIZE];
    char path[TB_PATH_MAX];
    for (int32_t id = 1; id <= tb_table_count(); ++id) {
        tb_table_name(id, table);
        for (int32_t side = 0; side < 2; ++side) {
            bool found = false;
            for (int32_t d = 0; d < count && !found; ++d) {
                const size_t length = std::strlen(names[d]);
                const char* slash = names[d][length - 1] == '/' ? "" : "/";
                for (const char* extra : extra_suffix) {
                    std::snprintf(path, sizeof path, "%s%s%s%s%s", names[d], slash, table, side_suffix[side], extra);
                    if (register_file(id, side, path)) {
                        found = true;
                        break;
                    }
                }
            }
            if (found && tb_men(id) > max_men) max_men = tb_men(id);
        }
    }
    return max_men;
}
