#include "frontend/file_lines.h"

#include <cstdio>

int32_t read_file_line(std::FILE* file, char* line, int32_t size) {
    int32_t length = 0;
    int c = 0;
    while ((c = std::getc(file)) != EOF) {
        if (c == '\n') {
            line[length++] = '\n';
            break;
        }
        // The rest of an overlong line is dropped, never taken as a line of its own.
        if (length < size - 2) line[length++] = static_cast<char>(c);
    }
    line[length] = '\0';
    return c != EOF || length > 0 ? 1 : 0;
}
