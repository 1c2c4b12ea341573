// Transposition table: buckets of two slots, each slot holding both bounds of
// a position and the packed move of its last lower bound.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/packed_move.h"
#include "board/score.h"

inline constexpr uint8_t TT_MATE_THREAT = 4;
inline constexpr int16_t TT_NO_UPPER = NO_SCORE;
inline constexpr int16_t TT_NO_LOWER = -NO_SCORE;

struct TTSlot {
    uint32_t key_lo;
    uint32_t key_hi;
    PackedMove move;  // move of the last lower-bound store
    int16_t upper_value;
    int16_t lower_value;
    int16_t upper_depth;
    int16_t lower_depth;
    uint8_t upper_gen;
    uint8_t lower_gen;
    uint8_t flags;
    uint8_t gen;  // generation of the last store, for replacement only
};
static_assert(sizeof(TTSlot) == 24);

// Slot 0 keeps the deeper result of the current generation, slot 1 is
// always replaced.
struct TTBucket {
    TTSlot slot[2];
};
static_assert(sizeof(TTBucket) == 48);

// The smallest table, also the floor of the fallback when memory is short.
inline constexpr uint64_t TT_MIN_BUCKETS = 16384;

inline TTBucket* tt_table;
inline uint64_t tt_bucket_count;
// Advanced before every search and when the root score jumps: only bounds
// of the current generation give cut-offs.
inline uint8_t tt_generation;
// 0 while the table is all zero bytes, as allocated or cleared: clearing it
// then costs nothing, not even the first touch of its pages.
inline int32_t tt_written;
// A resize asked for from inside the search's input poll waits for the next
// root node, so that no search node holds a slot of a freed table.
inline int32_t tt_in_poll;
inline int32_t tt_resize_pending;

uint64_t tt_buckets_for_hash_mb(int64_t megabytes);
void tt_allocate();
void tt_clear();
void tt_store_lower(int32_t depth, PackedMove move, int32_t value, int32_t flags);
void tt_store_upper(int32_t depth, int32_t value, int32_t flags);
TTSlot* tt_probe(uint32_t key_lo, uint32_t key_hi);
// Starts loading the bucket of a position about to be probed; a bucket may
// straddle two cache lines. A function that only prefetches looks free of
// effects to the compiler, which drops the calls to it that it has not
// inlined yet: it is always inlined.
[[gnu::always_inline]] inline void tt_prefetch(uint64_t key) {
    const char* const bucket = reinterpret_cast<const char*>(&tt_table[static_cast<uint32_t>(key) & (tt_bucket_count - 1)]);
    __builtin_prefetch(bucket);
    __builtin_prefetch(bucket + sizeof(TTBucket) - 1);
}
inline TTSlot* tt_probe_key(uint64_t key) {
    return tt_probe(static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32));
}

int32_t lower_score_from_tt(const TTSlot* slot);
int32_t upper_score_from_tt(const TTSlot* slot);
int32_t upper_score_from_tt_next_ply(const TTSlot* slot);
// A stored bound as seen from search ply `ply`.
int32_t tt_score_at_ply(int32_t value, int32_t ply);
