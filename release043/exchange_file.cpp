#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "board/exchange_table.h"
#include "platform/files.h"
#include "release043/release043.h"

namespace {

constexpr uint8_t END_MARKER = 255;
constexpr size_t TABLE_BYTES = sizeof exchange_table;
constexpr size_t WORK_BUFFER_BYTES = 2 * TABLE_BYTES;
constexpr const char* DATA_FILE_NAME = "data.bin";

// Static rather than on the heap: a refused file ends the program from
// inside the read, where no destructor runs.
std::array<uint8_t, WORK_BUFFER_BYTES> read_buffer;

// The working directory's file, or else the one the build puts beside the
// program; empty when there is neither.
std::string data_file_path() {
    std::error_code error;
    if (std::filesystem::exists(DATA_FILE_NAME, error)) return DATA_FILE_NAME;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "";
    const std::filesystem::path beside = program.parent_path() / DATA_FILE_NAME;
    return std::filesystem::exists(beside, error) ? beside.string() : "";
}

[[noreturn]] void refuse_data_file(const std::string& path, const char* fault) {
    std::printf("Cannot load %s: %s\n", path.c_str(), fault);
    std::exit(1);
}

}  // namespace

void rle_decode(const uint8_t* src, std::span<uint8_t> dst) {
    size_t i = 0;
    for (; src[0] != END_MARKER; src += 2) {
        // A value byte of 255 is an end marker as well.
        if (src[1] == END_MARKER) return;
        for (uint32_t n = 0; n < src[0] && i < dst.size(); ++n) dst[i++] = src[1];
    }
}

// A table read only in part would leave the rest of it zero, so any file
// that does not read whole up to its end marker is refused.
void load_exchange_table() {
    const std::string path = data_file_path();
    if (path.empty()) {
        std::printf("data.bin file not found!\n");
        std::exit(1);
    }
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) refuse_data_file(path, "it is a directory");
    // A FIFO would wait for a writer and a device might never end.
    std::FILE* file = nullptr;
    const FileOpening opening = open_regular_file(path.c_str(), &file);
    if (opening == FILE_NOT_REGULAR) refuse_data_file(path, "it is not a regular file");
    if (opening != FILE_OPENED) refuse_data_file(path, std::strerror(errno));
    std::array<uint8_t, WORK_BUFFER_BYTES>& buffer = read_buffer;
    size_t stored = 0;
    int c = 0;
    while (stored < WORK_BUFFER_BYTES - 2 && (c = std::fgetc(file)) != EOF && c != END_MARKER)
        buffer[stored++] = static_cast<uint8_t>(c);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) refuse_data_file(path, "it cannot be read");
    if (c == EOF) refuse_data_file(path, "it ends before its end marker");
    if (c != END_MARKER) refuse_data_file(path, "it has no end marker");
    // An odd byte count leaves a count without value: close the last pair too.
    buffer[stored] = END_MARKER;
    buffer[stored + 1] = END_MARKER;
    rle_decode(buffer.data(), std::span<uint8_t>(&exchange_table[0][0][0], TABLE_BYTES));
}
