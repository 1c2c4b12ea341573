/*
 * Prints a command's argument after a head, adding a line end when missing.
 */
#include "frontend/reply.h"

#include <cstdio>
#include <cstring>

void print_with_argument(const char* head, const char* text) {
    const size_t length = std::strlen(text);
    std::printf("%s%s%s", head, text, length > 0 && text[length - 1] == '\n' ? "" : "\n");
}
