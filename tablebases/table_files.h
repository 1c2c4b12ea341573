// The registered table files, shared by registration and the value reader;
// registration fills them, the value reader and the probe only read them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "tablebases/tablebases.h"

inline constexpr int32_t TB_PATH_MAX = 320;  // a directory of up to 255 characters and a name
inline constexpr int32_t TB_MAX_TABLES = 64;  // room for the catalogue

struct TbFile {
    std::FILE* file;  // null when the table is not registered
    uint64_t entries;
    char path[TB_PATH_MAX];
};

inline TbFile tb_files[TB_MAX_TABLES + 1][2];

// Forgets every cached block; called when the registered files change.
void tb_clear_cache();
[[noreturn]] void tb_fatal(const char* message, const char* path);
