// The engine as a fresh start of the program leaves it, for the tests that
// change its settings or its protocol and search state: each such test
// starts from it and gives it back, with the tests' hooks in the seams off.
#pragma once

#include <gtest/gtest.h>

#include "frontend/init.h"
#include "support/batch_hooks.h"
#include "support/poll_hook.h"

inline void restart_engine_and_hooks() {
    restart_engine_state();
    think_hook = nullptr;
    fake_clock_ms = -1;
    poll_hook_armed = false;
    polls_until_abort = 0;
    polls_seen = 0;
    poll_action = nullptr;
}

class FreshEngine : public testing::Test {
protected:
    void SetUp() override { restart_engine_and_hooks(); }
    void TearDown() override { restart_engine_and_hooks(); }
};
