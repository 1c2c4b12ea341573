// Helpers of the tablebase tests: the tables made at build time sit in "tb"
// beside the tests; each test process gets its own scratch directory for
// damaged copies, since the programs' tests run side by side.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "frontend/settings.h"
#include "search/egtb.h"

inline constexpr const char* TABLE_DIRECTORY = "tb";

inline void use_tables(const char* directories) {
    std::snprintf(tb_path, sizeof tb_path, "%s", directories);
    egtb_init();
}

class ScratchDirectory : public testing::Test {
protected:
    void SetUp() override {
        path_ = "tbtmp-" + std::to_string(getpid());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directory(path_);
    }
    void TearDown() override {
        use_tables("");
        std::filesystem::remove_all(path_);
    }
    // Copies a table from the generated ones under another name or as is.
    std::string copy_table(const char* name, const char* as = nullptr) {
        const std::string to = path_ + "/" + (as != nullptr ? as : name);
        std::filesystem::copy_file(std::string(TABLE_DIRECTORY) + "/" + name, to,
                                   std::filesystem::copy_options::overwrite_existing);
        return to;
    }
    std::string path_;
};

// Expects the call to end the program with status 1 and the message on its
// standard output, which is sent to the death test's stderr to be matched.
template <typename Call>
void expect_fatal(Call call, const char* message) {
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            call();
        },
        testing::ExitedWithCode(1), message);
}
