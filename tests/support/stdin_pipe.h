// Standard input as a pipe that a test writes into, and standard output
// captured around a call.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

class StdinPipe {
public:
    StdinPipe() {
        EXPECT_EQ(pipe(fds_), 0);
        EXPECT_EQ(dup2(fds_[0], STDIN_FILENO), STDIN_FILENO);
    }
    ~StdinPipe() {
        close(fds_[0]);
        if (fds_[1] >= 0) close(fds_[1]);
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
    int fds_[2] = {-1, -1};
};

template <typename F>
std::string output_of(F f) {
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
