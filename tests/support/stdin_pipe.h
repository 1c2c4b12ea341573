// Standard input as a pipe that a test writes into, and standard output
// captured around a call. Each pipe starts the engine's reader afresh and
// gives the old standard input back at its end, so nothing a test left
// unread, nor the end of its input, reaches the next test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "frontend/input.h"

class StdinPipe {
public:
    StdinPipe() {
        EXPECT_EQ(pipe(fds_), 0);
        EXPECT_EQ(dup2(fds_[0], STDIN_FILENO), STDIN_FILENO);
        reset_input_reader();
    }
    ~StdinPipe() {
        dup2(saved_stdin_, STDIN_FILENO);
        close(saved_stdin_);
        close(fds_[0]);
        if (fds_[1] >= 0) close(fds_[1]);
        reset_input_reader();
    }
    StdinPipe(const StdinPipe&) = delete;
    StdinPipe& operator=(const StdinPipe&) = delete;

    void send(const std::string& text) const {
        EXPECT_EQ(write(fds_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void end() {
        close(fds_[1]);
        fds_[1] = -1;
    }

private:
    int saved_stdin_ = dup(STDIN_FILENO);
    int fds_[2] = {-1, -1};
};

// The commands held back during a search, in their order, taken out.
inline std::string held_lines() {
    std::string all;
    std::string line;
    while (take_held_command(line) != 0) all += line;
    return all;
}

template <typename F>
std::string output_of(F f) {
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
