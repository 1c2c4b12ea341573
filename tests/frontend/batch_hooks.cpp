#include "frontend/batch_hooks.h"

// The test programs link with --wrap for the mangled names of think() and
// get_time_ms().
extern "C" void __real__Z5thinkv();
extern "C" int64_t __real__Z11get_time_msv();

extern "C" void __wrap__Z5thinkv() {
    if (think_hook)
        think_hook();
    else
        __real__Z5thinkv();
}

extern "C" int64_t __wrap__Z11get_time_msv() {
    return fake_clock_ms >= 0 ? fake_clock_ms : __real__Z11get_time_msv();
}
