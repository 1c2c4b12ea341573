// Quiescence search: captures, evasions and, on sharp lines, quiet checks
// below the full-width search.
#pragma once

#include <cstdint>

// Nodes of the quiescence tree that the full-width search entered last;
// quiet checks are tried only while it is small.
inline int32_t qsearch_nodes;

int32_t qsearch(int32_t beta, int32_t depth, int32_t check_ply_limit);
