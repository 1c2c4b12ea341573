/*
 * Tests the tablebase layer against the generated three-men tables: the catalogue of ids and
 * material counters, the index functions, the stored values, how directory lists are read, and how
 * foreign, damaged and shrinking files are treated. Each test runs under the ScratchDirectory
 * fixture, copying table files into path_ and pointing use_tables at that directory or at
 * TABLE_DIRECTORY. table_id finds an id by name through the catalogue, and all_values reads every
 * index of one side so whole tables can be compared.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tablebases/tablebases.h"
#include "tablebases/tables.h"

namespace {

// Ids run from 1 to tb_table_count; a name outside the catalogue gives 0, which tb_probe_value
// reads as no table.
int32_t table_id(const char* name) {
    char buffer[TB_NAME_SIZE];
    for (int32_t id = 1; id <= tb_table_count(); ++id)
        if (std::string(tb_table_name(id, buffer)) == name) return id;
    return 0;
}

std::vector<int32_t> all_values(int32_t id, int32_t side) {
    std::vector<int32_t> values;
    // One probe per index from 0 to tb_index_count - 1, so the vector's position is the index.
    for (uint64_t i = 0; i < tb_index_count(id); ++i) values.push_back(tb_probe_value(id, side, i));
    return values;
}

// Overwrites bytes of a file at an offset.
void patch(const std::string& path, uint64_t offset, const std::vector<uint8_t>& bytes) {
    // Opening for input as well as output keeps the file's length; output alone would truncate it.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using TableFiles = ScratchDirectory;

TEST_F(TableFiles, CatalogueNamesAndCounters) {
    char name[TB_NAME_SIZE];
    EXPECT_STREQ(tb_table_name(table_id("kbnk"), name), "kbnk");
    const struct {
        int32_t counters[10];
        const char* table;
        int32_t sign;
    } cases[] = {
        {{0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, "kqk", 1},
        {{0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, "kpk", -1},
        {{0, 1, 0, 1, 0, 0, 0, 0, 0, 0}, "krnk", 1},
        {{0, 1, 0, 0, 0, 0, 0, 0, 1, 0}, "krkn", -1},
        {{0, 0, 0, 0, 0, 0, 1, 0, 1, 0}, "krnk", -1},
        {{0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "kbkn", 1},
        {{0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "kqkq", 1},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr, 0},  // bare kings
        {{3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr, 0},
        {{0, 0, 0, 0, 4, 0, 0, 0, 0, 0}, nullptr, 0},
        {{0, 0, 0, 0, -1, 0, 0, 0, 0, 0}, nullptr, 0},
        {{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, nullptr, 0},  // five men
    };
    // The expected id is the named table's id times the case's sign, or 0 where no table matches,
    // as for bare kings, counts no table covers and a negative count.
    for (const auto& c : cases) {
        const int32_t id = tb_find_by_counters(c.counters);
        EXPECT_EQ(id, c.table != nullptr ? c.sign * table_id(c.table) : 0) << (c.table ? c.table : "none");
    }
    EXPECT_EQ(tb_table_count(), 35);
}

// The invert flag maps Black's men onto the table's first side: the index
// of a position equals that of its top-to-bottom mirror.
TEST_F(TableFiles, InvertMirrorsTheBoard) {
    const int32_t id = table_id("kpk");
    // The pawn takes squares 8, 13, up to 53, never on the first or last rank; the king takes
    // every third square.
    for (int32_t pawn = 8; pawn < 56; pawn += 5)
        for (int32_t king = 0; king < 64; king += 3) {
            // Slot 0 holds the man and slot 15 the king; the mirrored lists flip the rank with ^
            // 56, so square 12 becomes 52.
            int32_t first[16] = {}, second[16] = {}, mirrored_first[16] = {}, mirrored_second[16] = {};
            first[0] = pawn;
            first[15] = king;
            second[15] = 63 - king;
            mirrored_first[0] = pawn ^ 56;
            mirrored_first[15] = king ^ 56;
            mirrored_second[15] = (63 - king) ^ 56;
            const TbIndexFunction index = tb_index_function(id, 0);
            // The last argument is the invert flag: a position indexed with it set must equal its
            // mirror indexed with it clear.
            EXPECT_EQ(index(first, second, TB_NO_EP, 1), index(mirrored_first, mirrored_second, TB_NO_EP, 0));
            // Every index must also lie below tb_index_count, the range all_values reads.
            EXPECT_LT(index(first, second, TB_NO_EP, 0), tb_index_count(id));
        }
}

TEST_F(TableFiles, LongestMates) {
    use_tables(TABLE_DIRECTORY);
    const struct {
        const char* table;
        int32_t longest;
    } cases[] = {{"kqk", 10}, {"krk", 16}, {"kpk", 28}, {"kbk", 0}, {"knk", 0}};
    for (const auto& c : cases) {
        const int32_t id = table_id(c.table);
        int32_t longest = 0;
        for (const int32_t v : all_values(id, 0))
            if (v > 0 && v != TB_NO_VALUE) longest = std::max(longest, TB_MATE_VALUE + 1 - v);
        EXPECT_EQ(longest, c.longest) << c.table;
        // The side without men never wins.
        for (const int32_t v : all_values(id, 1)) ASSERT_TRUE(v <= 0 || v == TB_NO_VALUE) << c.table;
    }
}

TEST_F(TableFiles, DirectoryListsAndSuffixes) {
    // Each list names tb alongside a trailing slash, missing entries, spaces, ',' or ':'
    // separators or a repeat, and each must still find the three-men tables.
    for (const char* list : {"tb", "tb/", "no-such;tb", " no-such , tb ", "x:tb", "tb;tb"}) {
        use_tables(list);
        EXPECT_EQ(tb_max_men, 3) << list;
    }
    // An empty list means the working directory.
    const std::filesystem::path here = std::filesystem::current_path();
    // The working directory changes only around this load and is restored before the check, so
    // later tests keep the old one.
    std::filesystem::current_path(TABLE_DIRECTORY);
    use_tables("");
    std::filesystem::current_path(here);
    EXPECT_EQ(tb_max_men, 3);
    // A copy with the .emd suffix registers kqk for side 0 only.
    copy_table("kqk.nbw", "kqk.nbw.emd");
    use_tables(path_.c_str());
    EXPECT_EQ(tb_max_men, 3);
    EXPECT_NE(tb_is_registered(table_id("kqk"), 0), 0);
    EXPECT_EQ(tb_is_registered(table_id("kqk"), 1), 0);
    // Files with other names are not tables.
    copy_table("kqk.nbb", "kqqqk.nbb");
    copy_table("kqk.nbb", "kk.nbw");
    // With the suffixed copy gone, only files named after other material or no men remain, so
    // nothing registers and tb_max_men drops to 0.
    std::filesystem::remove(path_ + "/kqk.nbw.emd");
    use_tables(path_.c_str());
    EXPECT_EQ(tb_max_men, 0);
}

TEST_F(TableFiles, CachedAndUncachedReadsAgree) {
    use_tables(TABLE_DIRECTORY);
    const int32_t id = table_id("krk");
    const std::vector<int32_t> cached[2] = {all_values(id, 0), all_values(id, 1)};
    std::vector<uint8_t> one_slot(4096 + 8);
    // The same reads are repeated with no cache buffer and with a small one, and must match those
    // made through the cache use_tables set up.
    for (const auto& [buffer, size] : {std::pair<void*, size_t>{nullptr, 0}, {one_slot.data(), one_slot.size()}}) {
        tb_set_cache(buffer, size);
        EXPECT_EQ(all_values(id, 0), cached[0]);
        EXPECT_EQ(all_values(id, 1), cached[1]);
    }
    // An index equal to the count, id 0 and side 2 are each out of range and read as TB_NO_VALUE.
    EXPECT_EQ(tb_probe_value(id, 0, tb_index_count(id)), TB_NO_VALUE);
    EXPECT_EQ(tb_probe_value(0, 0, 0), TB_NO_VALUE);
    EXPECT_EQ(tb_probe_value(id, 2, 0), TB_NO_VALUE);
    use_tables(TABLE_DIRECTORY);  // back to the engine's cache
}

// A damaged entry reads as no value; its neighbours stay readable.
TEST_F(TableFiles, DamagedValuesReadAsNoValue) {
    const std::string path = copy_table("kqk.nbw");
    const int32_t id = table_id("kqk");
    // The index is chosen from the intact tables, before the copy in path_ is loaded or patched.
    use_tables(TABLE_DIRECTORY);
    uint64_t at = 0;
    while (tb_probe_value(id, 0, at) == TB_NO_VALUE || tb_probe_value(id, 0, at + 1) == TB_NO_VALUE) ++at;
    const int32_t next = tb_probe_value(id, 0, at + 1);
    for (const int32_t bad : {5, -5, -32768, TB_MATE_VALUE - TB_MAX_DISTANCE, 32000}) {
        // The bad value is written low byte first at TB_HEADER_SIZE + 2 * at; -5, for instance,
        // writes 0xFB and then 0xFF.
        patch(path, TB_HEADER_SIZE + 2 * at, {static_cast<uint8_t>(bad), static_cast<uint8_t>(bad >> 8)});
        // Reloading from path_ each round makes the patched copy the one probed.
        use_tables(path_.c_str());
        EXPECT_EQ(tb_probe_value(id, 0, at), TB_NO_VALUE) << bad;
        EXPECT_EQ(tb_probe_value(id, 0, at + 1), next);
    }
}

// A file of another format under a table's name, or anything there that is
// not a regular file (a FIFO would wait for a writer), is reported and passed
// over: the other tables load, and the table itself is still found further on.
TEST_F(TableFiles, ForeignFilesArePassedOver) {
    const int32_t kqk = table_id("kqk");
    const std::string other = path_ + "/other";
    // A second directory holds an intact kqk.nbw that the load with both directories must still
    // reach after passing over the foreign file.
    std::filesystem::create_directory(other);
    std::filesystem::copy_file(std::string(TABLE_DIRECTORY) + "/kqk.nbw", other + "/kqk.nbw");
    // krk in the scratch directory shows the other tables still load beside a foreign kqk file.
    copy_table("krk.nbw");
    const char* foreign = " has an unknown format: not used\n";
    const char* not_regular = " is not a regular file: not used\n";
    const struct {
        const char* what;
        const char* name;
        void (*make)(const std::string& path);
        const char* message;
    } cases[] = {
        {"junk", "kqk.nbw", [](const std::string& p) { std::ofstream(p) << "not a table"; }, foreign},
        {"empty", "kqk.nbw", [](const std::string& p) { std::ofstream f(p); }, foreign},
        {"short", "kqk.nbw", [](const std::string& p) { std::ofstream(p) << "VLT"; }, foreign},
        {"compressed table of another engine", "kqk.nbw.emd",
         [](const std::string& p) {
             std::ofstream f(p, std::ios::binary);
             for (int32_t i = 0; i < 5000; ++i) f.put(static_cast<char>((i * 37 + 11) & 0xFF));
         },
         foreign},
        {"directory", "kqk.nbw", [](const std::string& p) { std::filesystem::create_directory(p); }, not_regular},
        {"FIFO", "kqk.nbw", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, not_regular},
        {"device", "kqk.nbw", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         not_regular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = path_ + "/" + c.name;
        c.make(path);
        testing::internal::CaptureStdout();
        use_tables(path_.c_str());
        // Stdout carries just one line naming the file; kqk stays unregistered while krk from the
        // same directory loads.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Tablebase file " + path + c.message);
        EXPECT_EQ(tb_max_men, 3);
        EXPECT_EQ(tb_is_registered(kqk, 0), 0);
        EXPECT_NE(tb_is_registered(table_id("krk"), 0), 0);

        testing::internal::CaptureStdout();
        use_tables((path_ + ";" + other).c_str());
        // This load's report is captured only to keep it off the output; the registration is what
        // counts.
        testing::internal::GetCapturedStdout();
        EXPECT_NE(tb_is_registered(kqk, 0), 0);
        // remove_all also clears the directory case, so the next case finds nothing under its
        // name.
        std::filesystem::remove_all(path);
    }
}

// A file of our format that cannot be registered ends the program.
TEST_F(TableFiles, DamagedFilesEndTheProgram) {
    const char* damaged = "Tablebase file .*kqk.nbw is damaged";
    const std::string path = path_ + "/kqk.nbw";
    // The length of an intact copy, from which the truncated and too-long cases count one byte
    // off.
    const uint64_t size = std::filesystem::file_size(copy_table("kqk.nbw"));
    const struct {
        const char* what;
        void (*damage)(const std::string& path, uint64_t size);
        const char* message;
    } cases[] = {
        {"truncated", [](const std::string& p, uint64_t n) { std::filesystem::resize_file(p, n - 1); }, damaged},
        {"too long", [](const std::string& p, uint64_t n) { std::filesystem::resize_file(p, n + 1); }, damaged},
        {"header only", [](const std::string& p, uint64_t) { std::filesystem::resize_file(p, TB_HEADER_SIZE); },
         damaged},
        {"side", [](const std::string& p, uint64_t) { patch(p, 6, {1}); }, damaged},
        {"entry count", [](const std::string& p, uint64_t) { patch(p, 24, {0x01}); }, damaged},
        {"material", [](const std::string& p, uint64_t) { patch(p, 8 + 3, {1}); }, damaged},
        {"version", [](const std::string& p, uint64_t) { patch(p, 4, {2}); }, damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh intact copy, so no damage carries over into the next case.
        std::filesystem::remove_all(path);
        copy_table("kqk.nbw");
        c.damage(path, size);
        expect_fatal([&] { use_tables(path_.c_str()); }, c.message);
    }
    // The other side's file and another material under this name.
    for (const char* other : {"kqk.nbb", "krk.nbw"}) {
        std::filesystem::remove_all(path);
        // An intact file of the other side or of other material under kqk.nbw's name is damaged
        // too, not foreign.
        copy_table(other, "kqk.nbw");
        expect_fatal([&] { use_tables(path_.c_str()); }, damaged);
    }
}

// A registered file that shrinks later cannot be read.
TEST_F(TableFiles, UnreadableFileEndsTheProgram) {
    const std::string path = copy_table("krk.nbw");
    const int32_t id = table_id("krk");
    expect_fatal(
        [&] {
            use_tables(path_.c_str());
            // The file shrinks only after use_tables has registered it, so the probe, not the
            // load, meets the short file.
            std::filesystem::resize_file(path, TB_HEADER_SIZE + 100);
            tb_probe_value(id, 0, tb_index_count(id) - 1);
        },
        "Tablebase file .*krk.nbw cannot be read");
}

}  // namespace
