// Helpers of the tablebase tests: the tables made at build time sit in "tb"
// beside the tests; each test process gets its own scratch directory for
// damaged copies, since the programs' tests run side by side.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "board/attack.h"
#include "board/board.h"
#include "board/make.h"
#include "board/movegen.h"
#include "board/score.h"
#include "settings.h"
#include "support/positions.h"
#include "tablebases/egtb.h"

inline constexpr const char* TABLE_DIRECTORY = "tb";
// The four-men table of rook against knight, with the three-men tables its
// captures lead to.
inline constexpr const char* FOUR_MEN_DIRECTORY = "tb4";
inline constexpr int32_t UNTOUCHED = 123456;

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

struct Probe {
    int32_t found;
    int32_t score;
};

inline Probe probe(const char* fen, int32_t ply) {
    setup(fen);
    search_ply = ply;
    Probe p{0, UNTOUCHED};
    p.found = egtb_probe(&p.score);
    search_ply = 0;
    return p;
}

// The score that the engine's own rules give the current position from the
// tables: the best of its legal moves' scores one ply deeper, negated; a
// capture of the last man draws, and a position without moves is mate or
// stalemate. A successor missing from the tables fails the calling test.
inline int32_t score_of_moves() {
    generate_legal_moves();
    int32_t best = -NO_SCORE;
    for (const Move* m = move_list_start[0]; m < move_list_start[1]; ++m) {
        make_move(*m);
        int32_t score = 0;
        if (current_record().men[0] + current_record().men[1] > 2) {
            search_ply = 1;
            EXPECT_EQ(egtb_probe(&score), 1);
            search_ply = 0;
        }
        unmake_move(*m);
        best = std::max(best, -score);
    }
    if (best == -NO_SCORE) best = in_check(side_to_move) ? -MATE_SCORE : 0;  // mated at ply 0
    return best;
}

// A FEN from board_to_64 squares and piece letters.
inline std::string fen_of(const std::string& men, const int32_t* squares, int32_t side) {
    char cells[64];
    for (char& c : cells) c = ' ';
    for (size_t i = 0; i < men.size(); ++i) cells[squares[i]] = men[i];
    std::string fen;
    for (int32_t rank = 7; rank >= 0; --rank) {
        int32_t empty = 0;
        for (int32_t file = 0; file < 8; ++file) {
            const char c = cells[8 * rank + file];
            if (c == ' ') {
                ++empty;
                continue;
            }
            if (empty > 0) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += c;
        }
        if (empty > 0) fen += static_cast<char>('0' + empty);
        if (rank > 0) fen += '/';
    }
    return fen + (side == WHITE ? " w" : " b");
}
