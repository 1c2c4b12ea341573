#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "board/board.h"
#include "board/fen.h"
#include "search/tt.h"
#include "settings.h"
#include "support/fresh_engine.h"
#include "support/positions.h"

namespace {

constexpr uint64_t KEY_A = 0x1111111100000005ULL;
constexpr uint64_t KEY_B = 0x2222222200000005ULL;  // same bucket as KEY_A
constexpr uint64_t KEY_C = 0x3333333300000005ULL;  // same bucket again

// The sizes the tests set are given back by the fresh engine after them.
class TranspositionTableSize : public FreshEngine {};

class TranspositionTable : public FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        tt_generation = 7;
    }

    static void at(uint64_t key) { current_record().hash_key = key; }
    static TTBucket& bucket() { return tt_table[KEY_A & (tt_bucket_count - 1)]; }
};

TEST_F(TranspositionTableSize, BucketCountsFollowTheHashSize) {
    const struct {
        int64_t mb;
        uint64_t buckets;
    } cases[] = {
        {0, 16384},      {1, 16384},       {2, 32768},         {3, 65536},          {4, 65536},
        {16, 262144},    {24, 524288},     {32, 524288},       {64, 1048576},       {800, 16777216},
        // 64-bit arithmetic: no wrap above 2047 MB, and the size is clamped.
        {4096, 1 << 26}, {-5, 16384},      {INT32_MIN, 16384}, {INT32_MAX, 1 << 28}, {HASH_MB_MAX, 1 << 28},
    };
    for (const auto& c : cases) EXPECT_EQ(tt_buckets_for_hash_mb(c.mb), c.buckets) << c.mb << " MB";
    EXPECT_EQ(tt_buckets_for_hash_mb(24) * sizeof(TTBucket), 24u << 20);
}

TEST_F(TranspositionTableSize, NewTableIsZeroFilled) {
    hash_mb = 4;
    tt_allocate();
    ASSERT_EQ(tt_bucket_count, 65536u);
    const auto* bytes = reinterpret_cast<const unsigned char*>(tt_table);
    uint64_t nonzero = 0;
    for (uint64_t i = 0; i < tt_bucket_count * sizeof(TTBucket); ++i) nonzero += bytes[i] != 0;
    EXPECT_EQ(nonzero, 0u);
}

// The pages of the table that are resident in memory.
uint64_t resident_table_pages() {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = reinterpret_cast<uintptr_t>(tt_table) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(tt_table) + tt_bucket_count * sizeof(TTBucket);
    std::vector<unsigned char> in_core((end - begin + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(begin), end - begin, in_core.data()) != 0) return UINT64_MAX;
    uint64_t resident = 0;
    for (const unsigned char c : in_core) resident += c & 1;
    return resident;
}

// A table fresh from allocation is all zero already: clearing it must not
// touch its memory (a first "ucinewgame" after a large Hash took seconds).
// Once written, it is cleared in full.
TEST_F(TranspositionTableSize, ClearingWritesOnlyATableThatWasWritten) {
    hash_mb = 256;
    tt_allocate();
    const uint64_t pages = tt_bucket_count * sizeof(TTBucket) / static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    tt_clear();
    EXPECT_LT(resident_table_pages(), pages / 100);
    setup(START_POSITION_FEN);
    tt_store_lower(60, 0, 5, 0);
    const uint64_t key = current_record().hash_key;
    ASSERT_NE(tt_probe_key(key), nullptr);
    tt_clear();
    EXPECT_EQ(tt_probe_key(key), nullptr);
    const TTBucket& b = tt_table[static_cast<uint32_t>(key) & (tt_bucket_count - 1)];
    EXPECT_EQ(b.slot[0].lower_value, 0);
}

TEST_F(TranspositionTableSize, NegativeSettingGivesTheSmallestTable) {
    hash_mb = -1;
    tt_allocate();
    EXPECT_EQ(tt_bucket_count, 16384u);
}

// g++ tells of the address sanitizer by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// In a child process whose address space is capped, a 1 GB table cannot be
// had: the engine takes the largest power of two that fits, and says so.
[[noreturn]] void allocate_under_a_memory_cap() {
    std::free(tt_table);
    tt_table = nullptr;
    unsigned long pages = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr || std::fscanf(f, "%lu", &pages) != 1) std::exit(3);
    std::fclose(f);
    const rlim_t limit = pages * 4096 + (96u << 20);
    const rlimit cap{limit, limit};
    setrlimit(RLIMIT_AS, &cap);
    hash_mb = 1024;
    tt_allocate();
    const bool smaller = tt_table != nullptr && tt_bucket_count < (1u << 24) && tt_bucket_count >= 16384;
    const bool zeroed = tt_table[tt_bucket_count - 1].slot[1].key_hi == 0;
    std::fprintf(stderr, "buckets %llu\n", static_cast<unsigned long long>(tt_bucket_count));
    std::exit(smaller && zeroed ? 0 : 1);
}

TEST_F(TranspositionTableSize, FailedAllocationFallsBackToASmallerTable) {
    if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
    EXPECT_EXIT(allocate_under_a_memory_cap(), testing::ExitedWithCode(0), "buckets");
}

TEST_F(TranspositionTable, ProbeNeedsBothKeyHalves) {
    at(KEY_A);
    tt_store_lower(120, 0, 5, 0);
    EXPECT_NE(tt_probe_key(KEY_A), nullptr);
    EXPECT_EQ(tt_probe_key(KEY_B), nullptr);
    EXPECT_EQ(tt_probe(static_cast<uint32_t>(KEY_A), 0), nullptr);
}

TEST_F(TranspositionTable, LowerBoundStoreKeepsADeeperSlotZero) {
    // Slot 0: a deep current bound of another position.
    at(KEY_B);
    tt_store_lower(600, 0, 10, 0);
    // KEY_A lives in slot 1 with an upper bound.
    TTSlot& s1 = bucket().slot[1];
    s1 = TTSlot{static_cast<uint32_t>(KEY_A), static_cast<uint32_t>(KEY_A >> 32), 0, 40, TT_NO_LOWER, 300, 0,
                tt_generation, 0, 0, tt_generation};
    at(KEY_A);
    tt_store_lower(120, 0x1234, 20, TT_MATE_THREAT);
    EXPECT_EQ(bucket().slot[0].key_hi, static_cast<uint32_t>(KEY_B >> 32));
    EXPECT_EQ(s1.lower_value, 20);
    EXPECT_EQ(s1.lower_depth, 120);
    EXPECT_EQ(s1.upper_value, 40);  // same key: the upper bound survives
    EXPECT_EQ(s1.upper_depth, 300);
    EXPECT_EQ(s1.move, 0x1234u);
    EXPECT_EQ(s1.flags, TT_MATE_THREAT);
}

TEST_F(TranspositionTable, LowerBoundStoreOverAShallowerSlotZeroLeavesTwoCopies) {
    at(KEY_B);
    tt_store_lower(60, 0, 10, 0);
    TTSlot& s1 = bucket().slot[1];
    s1 = TTSlot{static_cast<uint32_t>(KEY_A), static_cast<uint32_t>(KEY_A >> 32), 0x99, 40, TT_NO_LOWER, 300, 0,
                tt_generation, 0, 0, tt_generation};
    at(KEY_A);
    tt_store_lower(120, 0, 20, 0);
    const TTSlot& s0 = bucket().slot[0];
    EXPECT_EQ(s0.key_hi, static_cast<uint32_t>(KEY_A >> 32));
    EXPECT_EQ(s0.lower_value, 20);
    EXPECT_EQ(s0.upper_value, TT_NO_UPPER);  // another key was there
    EXPECT_EQ(s0.upper_depth, 0);
    EXPECT_EQ(tt_probe_key(KEY_A), &s0);  // slot 0 answers first
    EXPECT_EQ(s1.upper_value, 40);
}

TEST_F(TranspositionTable, StoreOverAnotherKeyClearsTheOtherBound) {
    at(KEY_B);
    tt_store_lower(60, 0x4242, 10, 0);
    ++tt_generation;
    at(KEY_A);
    tt_store_upper(60, -8, 0);  // old generation in slot 0: replaced
    const TTSlot& s0 = bucket().slot[0];
    EXPECT_EQ(s0.key_hi, static_cast<uint32_t>(KEY_A >> 32));
    EXPECT_EQ(s0.lower_value, TT_NO_LOWER);
    EXPECT_EQ(s0.lower_depth, 0);
    EXPECT_EQ(s0.move, 0u);
    EXPECT_EQ(s0.upper_value, -8);
    const uint8_t upper_gen = s0.upper_gen;

    ++tt_generation;
    at(KEY_C);
    tt_store_lower(60, 0, 3, 0);
    EXPECT_EQ(s0.key_hi, static_cast<uint32_t>(KEY_C >> 32));
    EXPECT_EQ(s0.upper_value, TT_NO_UPPER);
    EXPECT_EQ(s0.upper_depth, 0);
    EXPECT_EQ(s0.upper_gen, upper_gen);  // kept
    EXPECT_EQ(s0.move, 0u);              // a 0 move leaves the old one
}

TEST_F(TranspositionTable, UpperBoundNeverOverwritesACurrentLowerBoundInSlotZero) {
    at(KEY_B);
    tt_store_lower(60, 0x77, 10, 0);
    at(KEY_A);
    tt_store_upper(600, -5, 0);
    EXPECT_EQ(bucket().slot[0].key_hi, static_cast<uint32_t>(KEY_B >> 32));
    EXPECT_EQ(bucket().slot[0].move, 0x77u);
    EXPECT_EQ(bucket().slot[1].key_hi, static_cast<uint32_t>(KEY_A >> 32));
    // A deeper current upper bound in slot 0 sends a shallower one to slot 1.
    tt_clear();
    at(KEY_B);
    tt_store_upper(600, 1, 0);
    at(KEY_A);
    tt_store_upper(60, 2, 0);
    EXPECT_EQ(bucket().slot[0].upper_value, 1);
    EXPECT_EQ(bucket().slot[1].upper_value, 2);
    // A same-depth one replaces it.
    tt_store_upper(600, 3, 0);
    EXPECT_EQ(bucket().slot[0].key_hi, static_cast<uint32_t>(KEY_A >> 32));
    EXPECT_EQ(bucket().slot[0].upper_value, 3);
}

TEST_F(TranspositionTable, ValuesAndDraftsAreTruncatedTo16Bits) {
    at(KEY_A);
    tt_store_lower(-120, 0, -29950, 0x104);
    const TTSlot* s = tt_probe_key(KEY_A);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->lower_depth, -120);
    EXPECT_EQ(s->lower_value, -29950);
    EXPECT_EQ(s->flags, 4);
    EXPECT_EQ(s->lower_gen, 7);
    EXPECT_EQ(s->gen, 7);
}

TEST_F(TranspositionTable, MateScoresAreConvertedOnTheWayOut) {
    const struct {
        int32_t value, ply, read;
    } cases[] = {
        {29950, 3, 29947},  {29950, 0, 29950},   {-29950, 3, -29947}, {29799, 3, 29799},
        {-29799, 3, -29799}, {29800, 2, 29798},  {-30001, 5, -30001}, {30001, 5, 29996},
        {0, 40, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(tt_score_at_ply(c.value, c.ply), c.read) << c.value << " at " << c.ply;

    at(KEY_A);
    tt_store_lower(60, 0, 29950, 0);
    at(KEY_B);
    tt_store_upper(60, -29950, 0);
    const TTSlot* a = tt_probe_key(KEY_A);
    const TTSlot* b = tt_probe_key(KEY_B);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->lower_value, 29950);  // stored as the search gave it
    search_ply = 3;
    EXPECT_EQ(lower_score_from_tt(a), 29947);
    EXPECT_EQ(upper_score_from_tt(b), -29947);
    EXPECT_EQ(upper_score_from_tt_next_ply(b), -29946);
}

}  // namespace
