/*
 * Keeps the transposition table as a power-of-two array of two-slot buckets: tt_allocate sizes it
 * from hash_mb, stores write a lower or upper bound of the current position, and probes find a
 * slot by its full 64-bit key. tt_written lets tt_clear skip a table that is still all zero.
 * Scores read back go through tt_score_at_ply, which moves mate scores by the ply they are read
 * at.
 */
#include "search/tt.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "settings.h"

uint64_t tt_buckets_for_hash_mb(int64_t megabytes) {
    // Negative sizes become 0 bytes and so the minimum table.
    const uint64_t bytes = static_cast<uint64_t>(std::clamp<int64_t>(megabytes, 0, HASH_MB_MAX)) << 20;
    // 1572864 bytes is 32768 buckets of 48 bytes, where the doubling starts; anything smaller
    // keeps the minimum.
    if (bytes < 1572864) return TT_MIN_BUCKETS;
    // Doubles while twice the count still fits, giving the largest power of two of buckets within
    // the size: 24 MB gives 524288 buckets, exactly 24 MB.
    uint64_t count = 32768;
    while (sizeof(TTBucket) * (2 * count) <= bytes) count *= 2;
    return count;
}

namespace {

// Probes land anywhere in the table: on large pages far fewer of them also
// miss the address translation cache. A large calloc is a fresh mapping that
// nothing has touched, so the advice comes before any of its pages exists;
// it covers the whole large pages inside the table.
constexpr uintptr_t LARGE_PAGE = uintptr_t{2} << 20;

TTBucket* allocate_buckets(uint64_t count) {
    void* const memory = std::calloc(count, sizeof(TTBucket));
    if (memory == nullptr) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(memory);
    // Rounds the start up and the end down to 2 MB; a table with no whole large page inside gets
    // no advice.
    const uintptr_t first = (start + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    const uintptr_t end = (start + count * sizeof(TTBucket)) & ~(LARGE_PAGE - 1);
    if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    return static_cast<TTBucket*>(memory);
}

}  // namespace

void tt_allocate() {
    // The table stays as it is; only the flag is set.
    if (tt_in_poll) {
        tt_resize_pending = 1;
        return;
    }
    tt_resize_pending = 0;
    std::free(tt_table);
    tt_table = nullptr;
    tt_bucket_count = 0;
    const uint64_t wanted = tt_buckets_for_hash_mb(hash_mb);
    uint64_t count = wanted;
    // calloc both zero-fills and reports a size that cannot be had; with less
    // memory than asked for the engine plays on with a smaller table.
    while ((tt_table = allocate_buckets(count)) == nullptr) {
        // Halving keeps the count a power of two, which the index mask needs; at the minimum the
        // engine exits.
        if (count <= TT_MIN_BUCKETS) {
            std::printf("Not enough memory for the hash table\n");
            std::exit(1);
        }
        count /= 2;
    }
    if (count < wanted)
        std::printf("Not enough memory for a hash table of %llu KB, using %llu KB\n",
                    static_cast<unsigned long long>(wanted * sizeof(TTBucket) >> 10),
                    static_cast<unsigned long long>(count * sizeof(TTBucket) >> 10));
    tt_bucket_count = count;
    tt_written = 0;
}

void tt_clear() {
    if (tt_written == 0) return;
    std::memset(tt_table, 0, tt_bucket_count * sizeof(TTBucket));
    tt_written = 0;
}

namespace {

TTBucket& bucket_of(uint64_t key) {
    // The mask needs a power-of-two count; the low 32 bits cover every count that HASH_MB_MAX
    // allows.
    return tt_table[static_cast<uint32_t>(key) & (tt_bucket_count - 1)];
}

bool holds_key(const TTSlot& s, uint64_t key) {
    return s.key_lo == static_cast<uint32_t>(key) && s.key_hi == static_cast<uint32_t>(key >> 32);
}

void write_key(TTSlot& s, uint64_t key) {
    s.key_lo = static_cast<uint32_t>(key);
    s.key_hi = static_cast<uint32_t>(key >> 32);
}

}  // namespace

void tt_store_lower(int32_t depth, PackedMove move, int32_t value, int32_t flags) {
    const uint64_t key = current_record().hash_key;
    TTBucket& b = bucket_of(key);
    const int16_t d = static_cast<int16_t>(depth);
    // Slot 0 is spared only when it was stored in this generation at a greater lower-bound depth.
    // Storing depth 240 over a current slot 0 at 300 writes slot 1; depth 360 replaces slot 0.
    TTSlot& s = b.slot[0].gen == tt_generation && b.slot[0].lower_depth > d ? b.slot[1] : b.slot[0];
    // A slot taken from another position loses its upper bound.
    if (!holds_key(s, key)) {
        s.upper_value = TT_NO_UPPER;
        s.upper_depth = 0;
    }
    write_key(s, key);
    tt_written = 1;
    s.lower_depth = d;
    if (move != 0) s.move = move;
    s.gen = tt_generation;
    s.lower_value = static_cast<int16_t>(value);
    s.lower_gen = tt_generation;
    s.flags = static_cast<uint8_t>(flags);
}

void tt_store_upper(int32_t depth, int32_t value, int32_t flags) {
    const uint64_t key = current_record().hash_key;
    TTBucket& b = bucket_of(key);
    const int16_t d = static_cast<int16_t>(depth);
    const TTSlot& first = b.slot[0];
    // Upper-bound stores also spare a current slot 0 holding any lower bound.
    const bool keep_first =
        first.gen == tt_generation && (first.upper_depth > d || first.lower_value != TT_NO_LOWER);
    TTSlot& s = keep_first ? b.slot[1] : b.slot[0];
    if (!holds_key(s, key)) {
        s.lower_value = TT_NO_LOWER;
        s.move = 0;
        s.lower_depth = 0;
    }
    write_key(s, key);
    tt_written = 1;
    s.upper_value = static_cast<int16_t>(value);
    s.upper_depth = d;
    s.gen = tt_generation;
    s.upper_gen = tt_generation;
    s.flags = static_cast<uint8_t>(flags);
}

TTSlot* tt_probe(uint32_t key_lo, uint32_t key_hi) {
    TTBucket& b = tt_table[key_lo & (tt_bucket_count - 1)];
    for (TTSlot& s : b.slot)
        if (s.key_lo == key_lo && s.key_hi == key_hi) return &s;
    return nullptr;
}

int32_t tt_score_at_ply(int32_t value, int32_t ply) {
    // The empty lower bound is exempt; a win beyond MATE_BAND stored as S reads at ply 5 as S - 5,
    // and a loss moves up likewise.
    if (value == TT_NO_LOWER) return value;
    if (value > MATE_BAND) return value - ply;
    if (value < -MATE_BAND) return value + ply;
    return value;
}

int32_t lower_score_from_tt(const TTSlot* slot) { return tt_score_at_ply(slot->lower_value, search_ply); }
int32_t upper_score_from_tt(const TTSlot* slot) { return tt_score_at_ply(slot->upper_value, search_ply); }
int32_t upper_score_from_tt_next_ply(const TTSlot* slot) {
    return tt_score_at_ply(slot->upper_value, search_ply + 1);
}
