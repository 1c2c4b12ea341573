// Linker seams around think and get_time_ms for the tests of the benchmark
// and the test-suite runner: while a hook is set, the engine's calls go to it,
// so those jobs run in no time and their figures are known in advance.
#pragma once

#include <cstdint>
#include <functional>

inline std::function<void()> think_hook;
// The clock the engine reads while set; the real clock when negative.
inline int64_t fake_clock_ms = -1;
