// King distance. Release 0.4.8 indexes it by the difference of the two
// squares; release 0.4.3 keeps every pair of the 256 squares, frame included.
// The difference table covers every difference of two board indices.
#pragma once

#include <cstdint>

#include "variant.h"

inline constexpr int32_t DISTANCE_OFFSET = 256;
inline uint8_t distance_by_delta[2 * DISTANCE_OFFSET];
inline uint8_t distance_by_pair[kRelease043 ? 256 : 1][256];

inline int32_t distance(int32_t a, int32_t b) {
    if constexpr (kRelease043) return distance_by_pair[a & 255][b & 255];
    return distance_by_delta[a - b + DISTANCE_OFFSET];
}

void init_distance_table();
