// A seam around the search's input poll for the search tests: while armed,
// a poll reads no input and, at the chosen poll, stops the search as a
// command would. Outside the search tests the real poll runs.
#pragma once

#include <cstdint>
#include <functional>

inline bool poll_hook_armed;
inline int32_t polls_until_abort;  // 0: never abort
inline int32_t polls_seen;
inline uint64_t nodes_at_abort;
// Runs at every poll while armed, after the count above: stands for the
// commands that a poll would run.
inline std::function<void()> poll_action;

// Puts the hook into the engine's poll seam for the whole test run.
void install_poll_hook();
