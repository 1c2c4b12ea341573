/*
 * Routes the engine's think and clock seams through the test hooks, falling back to the real ones
 * when a hook is unset.
 */
#include "support/batch_hooks.h"

#include "frontend/seams.h"
#include "platform/wall_clock.h"
#include "search/think.h"

namespace {

void hooked_think() {
    if (think_hook)
        think_hook();
    else
        think();
}

// A fake time of zero is still used; only a negative one falls through to the real clock.
int64_t hooked_clock() { return fake_clock_ms >= 0 ? fake_clock_ms : steady_clock_ms(); }

}  // namespace

void install_batch_hooks() {
    think_seam = hooked_think;
    clock_seam = hooked_clock;
}
