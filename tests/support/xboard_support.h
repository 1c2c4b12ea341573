// What the xboard command tests share: a command's output, and a new game
// under a known clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frontend/frontend.h"
#include "frontend/game_setup.h"
#include "frontend/settings.h"
#include "search/search.h"

inline std::string run(const std::string& line) {
    testing::internal::CaptureStdout();
    xboard_handle_command(line.c_str());
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

class XboardCommandTest : public testing::Test {
protected:
    void SetUp() override {
        default_time_control = TimeControl{TC_TIME_INCREMENT, 0, 300000, 0, 0};
        new_game();
        command_in_search = 0;
    }
    // Some tests plan a move's time; the tests after them search unlimited.
    void TearDown() override { target_time_ms = hard_limit_ms = NO_TIME_LIMIT_MS; }
};
