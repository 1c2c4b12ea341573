// Seams around think and the clock for the tests of the benchmark, the
// test-suite runner and the front ends: while a hook is set, the engine's
// calls go to it, so those jobs run in no time and their figures are known
// in advance.
#pragma once

#include <cstdint>
#include <functional>

inline std::function<void()> think_hook;
// The clock the engine reads while set; the real clock when negative.
inline int64_t fake_clock_ms = -1;

// Puts the hooks into the engine's seams for the whole test run.
void install_batch_hooks();
