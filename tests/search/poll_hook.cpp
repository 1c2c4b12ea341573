#include "search/poll_hook.h"

#include "search/search.h"

// The test programs link with --wrap for the mangled name of poll_input().
extern "C" void __real__Z10poll_inputv();

extern "C" void __wrap__Z10poll_inputv() {
    if (!poll_hook_armed) {
        __real__Z10poll_inputv();
        return;
    }
    ++polls_seen;
    if (polls_seen == polls_until_abort) {
        abort_search = 1;
        nodes_at_abort = nodes;
    }
    if (poll_action) poll_action();
}
