#include <array>
#include <cstdint>

#include "board/board.h"
#include "board/exchange_table.h"
#include "eval/centre.h"
#include "eval/sides.h"

namespace {

// By the kind bits of an attack byte (the byte >> 3).
constexpr int32_t centre_kind_value[32] = {0, 4, 2, 6, 1, 5, 3, 7, 1, 5, 3, 7, 2, 3, 3, 3,
                                           0, 4, 2, 6, 1, 5, 3, 3, 1, 5, 3, 3, 2, 2, 2, 2};

// The same weighed by a centre square's weight (1-4), by the whole attack byte.
constexpr std::array<std::array<uint8_t, 256>, 5> weighed_centre_value = [] {
    std::array<std::array<uint8_t, 256>, 5> t{};
    for (int32_t weight = 1; weight <= 4; ++weight)
        for (int32_t byte = 0; byte < 256; ++byte)
            t[weight][byte] = static_cast<uint8_t>(weight * centre_kind_value[byte >> 3]);
    return t;
}();

struct WeightedSquare {
    int32_t square;
    int32_t weight;
};

// White's centre squares; black's are their rank mirrors.
constexpr WeightedSquare centre_squares[12] = {
    {C4, 1}, {D4, 2}, {E4, 2}, {F4, 1}, {C5, 2}, {D5, 3}, {E5, 3}, {F5, 2}, {C6, 3}, {D6, 4}, {E6, 4}, {F6, 3},
};

int32_t centre_control_of(auto side) {
    const uint8_t* const attacks = attacks_of(side);
    int32_t v = 0;
    for (const WeightedSquare& c : centre_squares)
        v += weighed_centre_value[c.weight][attacks[side_square(side, c.square)]];
    return v;
}

}  // namespace

int32_t centre_control(int32_t side) {
    return with_side(side, [&](auto s) { return centre_control_of(s); });
}

int32_t centre_control_balance() { return centre_control_of(WHITE_SIDE) - centre_control_of(BLACK_SIDE); }
