// Writing the files that tests and fuzz targets hand to the engine; each
// caller fails in its own way when a file cannot be written.
#pragma once

#include <cstdio>
#include <string_view>

// Writes the bytes to the named file, replacing it; false when the file
// cannot be written whole.
[[nodiscard]] inline bool write_whole_file(const char* name, std::string_view bytes) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
