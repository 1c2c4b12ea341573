/*
 * Swaps the engine's input poll for one that, while armed, reads no input, counts polls and stops
 * the search at the chosen count.
 */
#include "support/poll_hook.h"

#include "frontend/input.h"
#include "search/control.h"
#include "search/search.h"

namespace {

void hooked_poll() {
    if (!poll_hook_armed) {
        poll_input();
        return;
    }
    ++polls_seen;
    if (polls_seen == polls_until_abort) {
        abort_search = 1;
        nodes_at_abort = nodes;
    }
    if (poll_action) poll_action();
}

}  // namespace

void install_poll_hook() { poll_seam = hooked_poll; }
