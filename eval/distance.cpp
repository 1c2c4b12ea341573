#include "eval/distance.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Whether a square is on the playing area; release 0.4.3 keeps its
// distances by pair and never asks.
[[maybe_unused]] bool playing_by_mask(int32_t s) { return ((s - 64) & 0x88) == 0; }

}  // namespace

void init_distance_table() {
    for (int32_t i = 0; i < 256; ++i)
        for (int32_t j = 0; j < 256; ++j) {
            const int32_t d = std::max(std::abs((i & 15) - (j & 15)), std::abs((i >> 4) - (j >> 4)));
            if constexpr (kRelease043) {
                distance_by_pair[i][j] = static_cast<uint8_t>(d);
            } else if (playing_by_mask(i) && playing_by_mask(j)) {
                distance_by_delta[i - j + DISTANCE_OFFSET] = static_cast<uint8_t>(d);
            }
        }
}
