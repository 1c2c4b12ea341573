#include "frontend/frontend.h"

// The benchmark and the test-suite runner need the search; until it exists
// both return at once.
void run_benchmark() {}
void run_test_suite(const char*, const char*) {}
