// Reading table values through the block cache that the engine hands over.
// The cache is direct-mapped: the buffer begins with one tag per slot, the
// blocks follow. Without a cache every value is read from its file.
#include <cstring>

#include "tablebases/table_files.h"
#include "tablebases/tablebases.h"

namespace {

constexpr uint64_t BLOCK_BYTES = 4096;
constexpr uint64_t BLOCK_VALUES = BLOCK_BYTES / 2;

uint64_t* cache_tags;  // 0 marks an empty slot
uint8_t* cache_blocks;
uint64_t cache_slots;

uint64_t block_tag(int32_t id, int32_t side, uint64_t block) {
    return ((static_cast<uint64_t>(id) << 41) | (static_cast<uint64_t>(side) << 40) | block) + 1;
}

// Reads count bytes at a value offset of a registered file.
void read_values(const TbFile& f, uint64_t first_value, uint8_t* out, uint64_t count) {
    if (std::fseek(f.file, static_cast<long>(TB_HEADER_SIZE + 2 * first_value), SEEK_SET) != 0 ||
        std::fread(out, 1, count, f.file) != count)
        tb_fatal("cannot be read", f.path);
}

int32_t decode(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8)); }

}  // namespace

void tb_clear_cache() {
    if (cache_tags != nullptr) std::memset(cache_tags, 0, cache_slots * sizeof(uint64_t));
}

void tb_set_cache(void* buffer, size_t size) {
    cache_slots = buffer != nullptr ? size / (BLOCK_BYTES + sizeof(uint64_t)) : 0;
    if (cache_slots == 0) {
        cache_tags = nullptr;
        cache_blocks = nullptr;
        return;
    }
    cache_tags = static_cast<uint64_t*>(buffer);
    cache_blocks = static_cast<uint8_t*>(buffer) + cache_slots * sizeof(uint64_t);
    tb_clear_cache();
}

int32_t tb_probe_value(int32_t id, int32_t side, uint64_t index) {
    if (tb_is_registered(id, side) == 0) return TB_NO_VALUE;
    const TbFile& f = tb_files[id][side];
    if (index >= f.entries) return TB_NO_VALUE;
    int32_t value;
    if (cache_slots == 0) {
        uint8_t bytes[2];
        read_values(f, index, bytes, 2);
        value = decode(bytes);
    } else {
        const uint64_t block = index / BLOCK_VALUES;
        const uint64_t tag = block_tag(id, side, block);
        const uint64_t slot = (tag * 0x9E3779B97F4A7C15ull >> 32) % cache_slots;
        uint8_t* data = cache_blocks + slot * BLOCK_BYTES;
        if (cache_tags[slot] != tag) {
            const uint64_t first = block * BLOCK_VALUES;
            const uint64_t count = f.entries - first < BLOCK_VALUES ? f.entries - first : BLOCK_VALUES;
            cache_tags[slot] = 0;
            read_values(f, first, data, 2 * count);
            cache_tags[slot] = tag;
        }
        value = decode(data + 2 * (index % BLOCK_VALUES));
    }
    // A value outside what a table can hold means a damaged entry.
    return tb_value_is_valid(value) ? value : TB_NO_VALUE;
}
