#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/move_text.h"
#include "frontend/config.h"
#include "frontend/defaults.h"
#include "frontend/settings_table.h"
#include "frontend/uci.h"
#include "search/rules.h"
#include "settings.h"
#include "support/positions.h"
#include "support/settings_snapshot.h"

namespace {

namespace fs = std::filesystem;

using Settings = SettingValues;

// Each test reads its veltrun.ini in a directory of its own.
class ConfigTest : public testing::Test {
protected:
    void SetUp() override {
        old_dir_ = fs::current_path();
        char pattern[] = "/tmp/veltrun-config-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        fs::current_path(dir_);
        set_default_settings();
    }
    void TearDown() override {
        fs::current_path(old_dir_);
        fs::remove_all(dir_);
        set_default_settings();
    }
    static void write_config(const std::string& text) {
        std::ofstream("veltrun.ini", std::ios::binary) << text;
    }
    // The settings that reading the text changes, against the defaults.
    static Settings changes_from(const std::string& text) {
        set_default_settings();
        const Settings before = setting_values();
        write_config(text);
        read_config();
        const Settings changed = changed_settings(before);
        set_default_settings();
        return changed;
    }
    fs::path old_dir_;
    fs::path dir_;
};

struct Case {
    std::string text;
    Settings current;  // the changes in release 0.4.8, both builds
    Settings release043;
};

// Both releases read the line alike.
Case same(const std::string& text, const Settings& changes) { return {text, changes, changes}; }

TEST_F(ConfigTest, LinesAndTheSettingsTheyGive) {
    const std::string tbpath_long(100, 'd');
    const std::vector<Case> cases = {
        // Keys without regard to case, over their compared length; the
        // value after blanks, or after the one character that is skipped.
        same("Hash 64\n", {{"hash_mb", "64"}}),
        same("  \tHASH   12  \n", {{"hash_mb", "12"}}),
        same("hash=64\n", {}),
        same("hashsize 32\n", {}),
        same("hash 0\n", {{"hash_mb", "0"}}),
        same("hash 16384\n", {{"hash_mb", "16384"}}),
        same("hash 16385\n", {}),
        same("hash -1\n", {}),
        same("hash 99999999999\n", {}),
        same("hash +32\n", {{"hash_mb", "32"}}),
        same("hash 48MB\n", {{"hash_mb", "48"}}),
        {"fritz-hash 32\n", {{"fritz_hash_mb", "32"}}, {}},
        {"fritz-hash -3\n", {}, {}},
        {"grain-size 8\n", {{"grain_size", "8"}}, {}},
        {"grain-size 1\n", {{"grain_size", "1"}}, {}},
        {"grain-size 16\n", {{"grain_size", "16"}}, {}},
        {"grain-size 3\n", {}, {}},
        {"grain-size 32\n", {}, {}},
        {"grain-size 0\n", {}, {}},
        {"grain-size -4\n", {}, {}},
        // Not-n flags: only a lower-case n switches off.
        same("resign yes\n", {{"resign_enabled", "1"}}),
        same("resign=no\nresign\n", {{"resign_enabled", "1"}}),
        same("resign yes\nresign=no\n", {}),
        same("resign yes\nresign no\n", {}),
        same("resign =no\n", {{"resign_enabled", "1"}}),
        same("resign No\n", {{"resign_enabled", "1"}}),
        same("qsearch-checks no\n", {{"qsearch_checks", "0"}}),
        same("QSEARCH-CHECKS=nope\n", {{"qsearch_checks", "0"}}),
        same("bm-exts no\n", {{"bm_extensions", "0"}}),
        same("iid no\n", {{"iid_enabled", "0"}}),
        same("iid no\niid\n", {}),
        same("iid no\niid", {}),
        same("white-score\n", {{"white_score", "1"}}),
        same("san yes\n", {{"san_output", "1"}}),
        // Y flags: only a lower-case y switches on.
        same("ownbook-default yes\n", {{"ownbook_default", "1"}}),
        same("ownbook-default=y\n", {{"ownbook_default", "1"}}),
        same("ownbook-default Yes\n", {}),
        {"tbook yes\n", {{"use_tbook", "1"}}, {}},
        // Style words over six characters.
        same("style aggressive\n", {{"playing_style", "2"}}),
        same("style AGGRESSOR\n", {{"playing_style", "2"}}),
        same("style normal\n", {{"playing_style", "0"}}),
        same("style Suicidal\n", {{"playing_style", "3"}}),
        same("style=normal\n", {}),
        same("style wild\n", {}),
        same("selectivity 3\n", {{"selectivity_level", "3"}}),
        same("selectivity=0\n", {{"selectivity_level", "0"}}),
        same("selectivity 19\n", {{"selectivity_level", "19"}}),
        same("selectivity 20\n", {}),
        same("selectivity -1\n", {}),
        // Release 0.4.3's margin set a value that nothing read: its lines
        // change nothing, as in the later release.
        same("margin 5\n", {}),
        same("margin 5\nhash 8\n", {{"hash_mb", "8"}}),
        {"mtdf no\n", {}, {{"mtdf_enabled", "0"}}},
        // "R" takes every line that begins with an r and is not "resign".
        same("r 1\n", {{"null_reduction", "1"}}),
        same("R 0\n", {{"null_reduction", "0"}}),
        same("R 60\n", {{"null_reduction", "60"}}),
        same("R 61\n", {}),
        same("R=2\n", {}),
        same("rule 5\n", {}),
        same("random\n", {}),
        same("nullmove no\n", {{"null_reduction", "0"}, {"null_reduction_low", "0"}}),
        same("nullmove yes\n", {}),
        same("nullmove no\nR 2\n", {{"null_reduction", "2"}, {"null_reduction_low", "0"}}),
        // Text values.
        same("tbpath /tables/one; /tables/two\n", {{"tb_path", "/tables/one; /tables/two"}}),
        same("TBPATH=/t\r\n", {{"tb_path", "/t"}}),
        same("tbpath /a\ntbpath\n", {}),
        same("tbpath " + tbpath_long + "\n", {{"tb_path", tbpath_long.substr(0, 72)}}),
        same("piece-letters SLTDDK\n", {{"piece_letters", "SLTDDK"}}),
        same("piece-letters ABCDEFGHIJKLMNOP\n", {{"piece_letters", "ABCDEF"}}),
        same("piece-letters PNB\n", {}),
        same("piece-letters P N B R Q K\n", {}),
        same("piece-letters\n", {}),
        // Comments, blank lines and unknown keys.
        same("; hash 64\n   ;hash 64\n\n \t \nbook yes\n", {}),
        same("hash 8\nhash 12\n", {{"hash_mb", "12"}}),
        same("hash 8\nhash -5\n", {{"hash_mb", "8"}}),
        // A line that begins with a zero character ends the file.
        same(std::string("hash 8\n\0hash 16\nhash 32\n", 23), {{"hash_mb", "8"}}),
    };
    for (const Case& c : cases) {
        const Settings& expected = kRelease043 ? c.release043 : c.current;
        EXPECT_EQ(changes_from(c.text), expected) << c.text;
    }
}

// Every setting's built-in default in this program. A fresh start takes
// them all again, whatever veltrun.ini or a protocol set before.
TEST_F(ConfigTest, EverySettingTakesItsDefault) {
    const Settings defaults = {
        {"hash_mb", kRelease043 ? "16" : "24"},
        {"fritz_hash_mb", kRelease043 ? "16" : "24"},
        {"grain_size", kRelease043 ? "2" : "4"},
        {"resign_enabled", "0"},
        {"ownbook_default", "0"},
        {"use_tbook", "0"},
        {"playing_style", "1"},
        {"selectivity_level", kRelease043 ? "2" : "6"},
        {"qsearch_checks", "1"},
        {"null_reduction", "3"},
        {"null_reduction_low", "2"},
        {"mtdf_enabled", "1"},
        {"bm_extensions", "1"},
        {"iid_enabled", "1"},
        {"tb_path", ""},
        {"white_score", "0"},
        {"piece_letters", "PNBRQK"},
        {"san_output", "0"},
        {"show_curr_line", "0"},
    };
    for (const Setting& s : settings_table) {
        if (s.value != nullptr) *s.value = 77;
        if (s.text != nullptr) std::strcpy(s.text, "x");
    }
    set_default_settings();
    EXPECT_EQ(setting_values(), defaults);
}

// The null-move reduction has a range in each place that sets it:
// veltrun.ini keeps the setting for a value beyond its own, UCI takes the
// nearest end of its option's, and the search reduces by at most 8 plies
// whatever is set.
TEST_F(ConfigTest, NullMoveReductionThroughEachRange) {
    struct Case {
        std::string line;
        int32_t setting;
        int32_t reduction;
    };
    const std::vector<Case> cases = {
        {"R 2\n", 2, 2},
        {"R 8\n", 8, 8},
        {"R 9\n", 9, 8},
        {"R 60\n", 60, 8},
        {"R 61\n", 3, 3},
        {"R -1\n", 3, 3},
        {"setoption name Nullmove reduction factor value 2\n", 2, 2},
        {"setoption name Nullmove reduction factor value 9\n", 3, 3},
        {"setoption name Nullmove reduction factor value 0\n", 1, 1},
    };
    for (const Case& c : cases) {
        set_default_settings();
        if (find_uci_command(c.line.c_str()) == UCI_SETOPTION) {
            uci_set_option(c.line.c_str());
        } else {
            write_config(c.line);
            read_config();
        }
        setup(START_POSITION_FEN);
        EXPECT_EQ(null_reduction, c.setting) << c.line;
        EXPECT_EQ(null_move_reduction(), c.reduction) << c.line;
    }
}

// Lines are read whole: the rest of a long line never counts as a line of
// its own, and the line after it is still read.
TEST_F(ConfigTest, LongLinesAreReadWhole) {
    std::string comment = "; a comment";
    comment.resize(79, '.');
    EXPECT_EQ(changes_from(comment + "hash 64\n"), Settings{});
    EXPECT_EQ(changes_from(comment + "hash 64\nR 1\n"), (Settings{{"null_reduction", "1"}}));
    EXPECT_EQ(changes_from("hash 48" + std::string(20000, ' ') + "7\nR 1\n"),
              (Settings{{"hash_mb", "48"}, {"null_reduction", "1"}}));
}

TEST_F(ConfigTest, NoFileEmptyFileAndCommentsLeaveTheDefaults) {
    const Settings defaults = setting_values();
    read_config();
    EXPECT_EQ(setting_values(), defaults);
    EXPECT_EQ(changes_from(""), Settings{});
    EXPECT_EQ(changes_from("; only\n;comments\n"), Settings{});
    // A directory of that name cannot be read as a file.
    fs::create_directory("veltrun.ini.d");
    std::remove("veltrun.ini");
    fs::rename("veltrun.ini.d", "veltrun.ini");
    read_config();
    EXPECT_EQ(setting_values(), defaults);
    // Nor is a FIFO read, which would wait for a writer.
    fs::remove("veltrun.ini");
    ASSERT_EQ(mkfifo("veltrun.ini", 0644), 0);
    read_config();
    EXPECT_EQ(setting_values(), defaults);
}

// The SAN writer takes its letters from the setting.
TEST_F(ConfigTest, PieceLettersReachTheMoveText) {
    write_config("piece-letters BSLTDK\n");
    read_config();
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    char text[16];
    EXPECT_STREQ(move_to_san(move_from(sq("g1"), sq("f3")), text), "Sf3");
}

}  // namespace
