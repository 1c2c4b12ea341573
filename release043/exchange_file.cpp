#include <cstdio>
#include <cstdlib>
#include <vector>

#include "eval/eval.h"
#include "release043/release043.h"

namespace {

constexpr uint8_t END_MARKER = 255;
constexpr size_t TABLE_BYTES = sizeof exchange_table;
constexpr size_t WORK_BUFFER_BYTES = 2 * TABLE_BYTES;

}  // namespace

void rle_decode(const uint8_t* src, std::span<uint8_t> dst) {
    size_t i = 0;
    for (; src[0] != END_MARKER; src += 2) {
        // A value byte of 255 is an end marker as well.
        if (src[1] == END_MARKER) return;
        for (uint32_t n = 0; n < src[0] && i < dst.size(); ++n) dst[i++] = src[1];
    }
}

void load_exchange_table() {
    std::vector<uint8_t> buffer(WORK_BUFFER_BYTES);
    std::FILE* file = std::fopen("data.bin", "rb");
    if (file == nullptr) {
        std::printf("data.bin file not found!\n");
        std::exit(1);
    }
    // A file without its end marker is read only as far as the buffer holds.
    size_t stored = 0;
    for (int c; stored < WORK_BUFFER_BYTES - 2 && (c = std::fgetc(file)) != EOF && c != END_MARKER;)
        buffer[stored++] = static_cast<uint8_t>(c);
    std::fclose(file);
    // An odd byte count leaves a count without value: close the last pair too.
    buffer[stored] = END_MARKER;
    buffer[stored + 1] = END_MARKER;
    rle_decode(buffer.data(), std::span<uint8_t>(&exchange_table[0][0][0], TABLE_BYTES));
}
