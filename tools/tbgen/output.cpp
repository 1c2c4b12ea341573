// The table files and the report of each table.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/files.h"
#include "tools/tbgen/tbgen.h"

namespace {

// Writes each generated table as two files, one per side to move, and prints a one-line report of
// it. write_table turns each side's values, stored by full placement index, into the engine's
// reduced index order as two bytes per entry after the header, and hands each file to write_file.
// write_file writes under a .part name and renames only when the whole file is written.
// directory_writable checks a directory beforehand with a probe file, and every failure is
// reported on standard error.
void say_cannot_write(const std::string& path, int fault) {
    std::fprintf(stderr, "tbgen: cannot write %s: %s\n", path.c_str(), std::strerror(fault));
}

// Written under a name of its own and renamed when whole: a write that fails
// or is cut off never leaves a short table under the table's name, which
// would stop the engine at start-up.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string part = path + ".part";
    std::FILE* out = create_file_afresh(part.c_str());
    if (out == nullptr) {
        say_cannot_write(path, errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Saved before fclose, which may change errno: a failed fwrite reports its own error,
    // otherwise the error of fclose or rename is shown.
    const int fault = errno;
    if (std::fclose(out) != 0 || !written || std::rename(part.c_str(), path.c_str()) != 0) {
        say_cannot_write(path, written ? errno : fault);
        std::remove(part.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool directory_writable(const char* directory) {
    std::string probe = std::string(directory) + "/.tbgen-XXXXXX";
    // mkstemp replaces the XXXXXX in place and creates a new file, so the probe never opens an
    // existing one.
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        std::fprintf(stderr, "tbgen: cannot write into %s: %s\n", directory, std::strerror(errno));
        return false;
    }
    close(fd);
    unlink(probe.c_str());
    return true;
}

bool write_table(const GenTable& table, const char* directory) {
    static constexpr const char* suffix[2] = {".nbw", ".nbb"};
    char name[TB_NAME_SIZE];
    tb_table_name(table.id, name);
    const uint64_t entries = tb_index_count(table.id);
    // One buffer serves both sides: the header and every entry are rewritten for the second side.
    std::vector<uint8_t> bytes(TB_HEADER_SIZE + 2 * entries);
    Men men = table.layout;
    int32_t squares[TB_MAX_MEN];
    for (int32_t side = 0; side < 2; ++side) {
        tb_file_header(table.id, side, bytes.data());
        for (uint64_t i = 0; i < entries; ++i) {
            tb_squares_of_index(table.id, i, squares);
            // Only the squares are copied; types and colours stay those of the table layout.
            for (int32_t k = 0; k < men.count; ++k) men.square[k] = static_cast<int8_t>(squares[k]);
            // The cast keeps the two's-complement bits, so -3 is stored as FD then FF, low byte
            // first.
            const uint16_t v = static_cast<uint16_t>(table.value[side][full_index(men)]);
            bytes[TB_HEADER_SIZE + 2 * i] = static_cast<uint8_t>(v);
            bytes[TB_HEADER_SIZE + 2 * i + 1] = static_cast<uint8_t>(v >> 8);
        }
        if (!write_file(std::string(directory) + "/" + name + suffix[side], bytes)) return false;
    }
    return true;
}

void print_summary(const GenTable& table) {
    char name[TB_NAME_SIZE];
    std::printf("%-6s %6.2fs", tb_table_name(table.id, name), table.seconds);
    for (int32_t side = 0; side < 2; ++side) {
        uint64_t won = 0, drawn = 0, lost = 0;
        int32_t longest = 0;
        for (const int16_t v : table.value[side]) {
            // Positions holding TB_NO_VALUE are left out of all three counts.
            if (v == TB_NO_VALUE) continue;
            if (v > 0) {
                ++won;
                // A value equal to TB_MATE_VALUE gives a mate length of 1, and each lower value
                // adds one.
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
