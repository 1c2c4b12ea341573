#include <gtest/gtest.h>

#include "frontend/xboard.h"

// The one test of a binary that checks the guard in test_main: it ends the
// program as "quit" does, with status 0, and the run must still fail and
// name it.
TEST(ExitGuard, QuitInsideATest) { xboard_handle_command("quit\n"); }
