// Writes the exchange table as the run-length coded "data.bin" that
// veltrun-043 loads at start-up: (count, value) pairs, counts up to 254, and
// a closing 255. Usage: make-data-bin OUTPUT...
#include <cstdio>

#include "eval/tables.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-data-bin OUTPUT...\n");
        return 2;
    }
    init_exchange_table();
    const uint8_t* table = &exchange_table[0][0][0];
    const size_t size = sizeof exchange_table;
    for (int i = 1; i < argc; ++i) {
        std::FILE* out = std::fopen(argv[i], "wb");
        if (out == nullptr) {
            std::perror(argv[i]);
            return 1;
        }
        for (size_t at = 0; at < size;) {
            size_t run = 1;
            while (at + run < size && run < 254 && table[at + run] == table[at]) ++run;
            std::fputc(static_cast<int>(run), out);
            std::fputc(table[at], out);
            at += run;
        }
        std::fputc(255, out);
        if (std::fclose(out) != 0) {
            std::perror(argv[i]);
            return 1;
        }
    }
    return 0;
}
