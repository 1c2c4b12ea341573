/*
 * Compiles the always-inline board read once, as an ordinary function that callers can share
 * without inlining it.
 */
#include "eval/square_sets.h"

MenSets men_sets() { return read_men_sets(); }
