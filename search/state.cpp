#include <algorithm>
#include <bit>
#include <cstring>

#include "board/board.h"
#include "search/control.h"
#include "search/order.h"
#include "search/search.h"
#include "search/tt.h"
#include "settings.h"

void reset_search() {
    nodes = 0;
    nodes_since_poll = 0;
    search_ply = 0;
    abort_search = 0;
    sel_depth = 1;
    std::memset(history, 0, sizeof history);
    ++tt_generation;
}

void init_search_margins() {
    // Margins divide by the grain and the shift stands for it, so only
    // powers of two from 1 to 16 can work.
    grain_size = static_cast<int32_t>(std::bit_floor(static_cast<uint32_t>(std::clamp(grain_size, 1, GRAIN_SIZE_MAX))));
    futility_margin[1] = 256 / grain_size;
    futility_margin[2] = 640 / grain_size;
    futility_margin[3] = 1408 / grain_size;
    grain_shift = std::countr_zero(static_cast<uint32_t>(grain_size));
    pawn_score_shift = 7 - grain_shift;
    history_shift = 0;
}
