/*
 * Reports a failed precondition on standard error and aborts.
 */
#include "board/precondition.h"

#include <cstdio>
#include <cstdlib>

void precondition_failed(const char* what) {
    std::fprintf(stderr, "precondition failed: %s\n", what);
    std::abort();
}
