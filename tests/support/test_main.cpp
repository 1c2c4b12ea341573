#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "board/keys.h"
#include "frontend/init.h"
#include "support/batch_hooks.h"
#include "support/poll_hook.h"

namespace {

// The engine ends the program with exit() on "quit", at the end of input and
// on fatal errors. Inside a test that would stop the run with whatever status
// the engine chose, often 0, and the tests after it would never run; so
// from the first test to the summary an exit is a failure of the test that
// made it. Death tests run their statement in a forked child, whose exits
// are theirs to judge.
pid_t test_process;
bool exit_is_failure;
int report_fd = -1;  // the real standard error, whatever a test captures

void fail_on_exit() {
    if (!exit_is_failure || getpid() != test_process) return;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    dprintf(report_fd, "\nFAILED: the program exited during %s.%s; the tests after it did not run\n",
            test != nullptr ? test->test_suite_name() : "(no test)", test != nullptr ? test->name() : "");
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

// Every test binary starts like the program: keys first, then the tables and
// the settings, so tests see the engine as it is when it plays.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    init_zobrist();
    init_engine();
    install_batch_hooks();
    install_poll_hook();
    test_process = getpid();
    report_fd = dup(STDERR_FILENO);
    std::atexit(fail_on_exit);
    exit_is_failure = true;
    const int status = RUN_ALL_TESTS();
    exit_is_failure = false;
    return status;
}
