/*
 * Checks that a tbpath line in veltrun.ini, read by read_config from a scratch working directory,
 * fills tb_path and that egtb_init then finds the tables through it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frontend/config.h"
#include "settings.h"
#include "tablebases/egtb.h"
#include "tablebases/tables.h"

namespace {

namespace fs = std::filesystem;

// The directory list of veltrun.ini is the one the tablebase start-up uses.
TEST(ConfigTablebasePath, TheConfiguredDirectoriesAreSearched) {
    const fs::path tests_dir = fs::current_path();
    char pattern[] = "/tmp/veltrun-tbpath-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::current_path(pattern);
    fs::create_directory_symlink(tests_dir / TABLE_DIRECTORY, "tables");
    std::ofstream("veltrun.ini") << "; tables\ntbpath  missing; tables\n";
    // Cleared first, so the value checked can only have come from the file.
    tb_path[0] = '\0';
    read_config();
    EXPECT_STREQ(tb_path, "missing; tables");
    egtb_init();
    EXPECT_EQ(tb_max_men, 3);
    fs::current_path(tests_dir);
    fs::remove_all(pattern);
    use_tables("");
}

}  // namespace
