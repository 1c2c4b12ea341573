/*
 * Works out the node's terms afresh for each call, then applies the per-move rules.
 */
#include "search/extension.h"

#include <cstdint>

#include "board/board.h"

int32_t move_extension(const Move* move, int32_t best, int32_t in_check, int32_t evasion_count,
                       int32_t threat) {
    return extension_of(node_extension(in_check, evasion_count, threat), *move, best);
}
