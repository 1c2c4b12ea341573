#include "tablebases/egtb.h"

#include <new>

#include "board/board.h"
#include "board/score.h"
#include "settings.h"
#include "tablebases/tablebases.h"

namespace {

// Counter slot of each piece code; kings and the rest have none.
constexpr int8_t counter_slot[14] = {-1, 0, 1, 2, 3, 4, -1, 5, 6, 7, 8, 9, -1, -1};
constexpr int32_t MEN_PER_TYPE = 3;  // entries per type in a square list

// Kept for the whole run; a second initialisation reuses it.
uint8_t* cache_buffer;

}  // namespace

void egtb_init() {
    tb_max_men = tb_init(tb_path);
    if (tb_max_men == 0) return;
    // Without the buffer the access code reads every value from its file.
    if (cache_buffer == nullptr) cache_buffer = new (std::nothrow) uint8_t[TB_CACHE_BYTES];
    if (cache_buffer != nullptr) tb_set_cache(cache_buffer, TB_CACHE_BYTES);
}

int32_t egtb_probe(int32_t* score) {
    int32_t counters[10] = {};
    int32_t squares[2][16] = {};
    for (int32_t colour = WHITE; colour <= BLACK; ++colour)
        for (int32_t s = piece_list[colour][1]; s != LIST_END; s = piece_list[s][1]) {
            const int32_t slot = counter_slot[board[s]];
            if (slot < 0) continue;
            // A fourth man of a type has no entry; no table has such material,
            // so the lookup below refuses it.
            if (counters[slot] < MEN_PER_TYPE)
                squares[colour][MEN_PER_TYPE * (slot % 5) + counters[slot]] = board_to_64[s];
            ++counters[slot];
        }
    squares[WHITE][TB_KING_ENTRY] = board_to_64[king_square(WHITE)];
    squares[BLACK][TB_KING_ENTRY] = board_to_64[king_square(BLACK)];

    int32_t id = tb_find_by_counters(counters);
    if (id == 0) return 0;
    int32_t side = side_to_move;
    const int32_t* first = squares[WHITE];
    const int32_t* second = squares[BLACK];
    int32_t invert = 0;
    if (id < 0) {
        id = -id;
        side ^= 1;
        first = squares[BLACK];
        second = squares[WHITE];
        invert = 1;
    }
    if (tb_is_registered(id, side) == 0) return 0;
    const uint64_t index = tb_index_function(id, side)(first, second, TB_NO_EP, invert);
    const int32_t v = tb_probe_value(id, side, index);
    if (v == TB_NO_VALUE) return 0;
    // A won value is TB_MATE_VALUE + 1 less the moves to the mate, a lost one
    // the moves to being mated less TB_MATE_VALUE.
    const int32_t p = search_ply;
    *score = v > 0 ? mate_in(TB_MATE_VALUE + 1 - v, p) : v < 0 ? mated_in(v + TB_MATE_VALUE, p) : 0;
    return 1;
}
