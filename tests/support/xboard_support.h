// What the xboard command tests share: a command's output, and a new game
// under a known clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frontend/xboard.h"
#include "support/fresh_engine.h"

inline std::string run(const std::string& line) {
    testing::internal::CaptureStdout();
    xboard_handle_command(line.c_str());
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// A new game under the default clock, 5 minutes a game.
class XboardCommandTest : public FreshEngine {};
