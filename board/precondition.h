// The checks of what a function needs of its arguments and of the engine's
// state when it is called, which its comment states. Debug, sanitizer and
// fuzz builds make them and stop at the first that fails; the build sets
// VELTRUN_ASSERT, and release builds leave them out.
#pragma once

inline constexpr bool kCheckPreconditions = VELTRUN_ASSERT;

// Writes the precondition that failed to standard error and aborts.
[[noreturn]] void precondition_failed(const char* what);

// Stops with what the precondition says when it does not hold. A condition
// is an expression without side effects: release builds, which check
// nothing, compile it away with the empty call.
constexpr void check_precondition(bool holds, const char* what) {
    if constexpr (kCheckPreconditions) {
        if (!holds) precondition_failed(what);
    }
}
