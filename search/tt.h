// Transposition table: buckets of two slots, each slot holding both bounds of
// a position.
#pragma once

#include <cstdint>

void tt_allocate();
