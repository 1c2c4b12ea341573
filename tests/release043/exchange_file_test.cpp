#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "board/exchange_table.h"
#include "eval/tables.h"
#include "release043/release043.h"

namespace {

std::vector<uint8_t> decoded(std::vector<uint8_t> stream, size_t size) {
    std::vector<uint8_t> out(size, 0xAA);
    rle_decode(stream.data(), out);
    return out;
}

TEST(ExchangeFile, RunLengthDecoding) {
    EXPECT_EQ(decoded({255}, 3), (std::vector<uint8_t>{0xAA, 0xAA, 0xAA}));
    EXPECT_EQ(decoded({0, 7, 2, 5, 255}, 3), (std::vector<uint8_t>{5, 5, 0xAA}));
    EXPECT_EQ(decoded({1, 1, 2, 2, 255, 9, 9}, 4), (std::vector<uint8_t>{1, 2, 2, 0xAA}));
    // A stream longer than its destination stops at the end of it.
    EXPECT_EQ(decoded({254, 3, 254, 4, 255}, 5), (std::vector<uint8_t>{3, 3, 3, 3, 3}));
    // A value of 255 ends the stream like a count of 255.
    EXPECT_EQ(decoded({2, 255, 2, 1, 255}, 2), (std::vector<uint8_t>{0xAA, 0xAA}));
}

// The file made beside the program holds exactly the computed table.
TEST(ExchangeFile, LoadedTableEqualsTheComputedOne) {
    for (int32_t piece = 0; piece < 13; ++piece)
        for (int32_t w = 0; w < 256; w += 3)
            for (int32_t b = 0; b < 256; b += 5)
                ASSERT_EQ(exchange_table[piece][w][b], see_from_attack_masks(piece, w, b)) << piece << " " << w << " " << b;
}

// Anything under the name that is not a regular file ends the program with
// a message, at once: a FIFO would keep it waiting for a writer.
TEST(ExchangeFile, RefusesWhatIsNotARegularFile) {
    char pattern[] = "/tmp/veltrun-data-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path directory = pattern;
    const std::filesystem::path original = std::filesystem::current_path();
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "device");
        std::filesystem::remove(directory / "data.bin");
        if (fifo)
            ASSERT_EQ(mkfifo((directory / "data.bin").c_str(), 0644), 0);
        else
            std::filesystem::create_symlink("/dev/zero", directory / "data.bin");
        std::filesystem::current_path(directory);
        EXPECT_EXIT(
            {
                std::fflush(stdout);
                dup2(2, 1);
                load_exchange_table();
            },
            testing::ExitedWithCode(1), "^Cannot load data.bin: it is not a regular file\n$");
        std::filesystem::current_path(original);
    }
    std::filesystem::remove_all(directory);
}

}  // namespace
