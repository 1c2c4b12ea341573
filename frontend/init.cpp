#include "frontend/init.h"

#include <cstdint>

#include "board/attack.h"
#include "board/keys.h"
#include "board/square_tables.h"
#include "book/book.h"
#include "eval/distance.h"
#include "eval/tables.h"
#include "frontend/clock.h"
#include "frontend/config.h"
#include "frontend/defaults.h"
#include "release043/release043.h"
#include "search/tt.h"
#include "settings.h"
#include "tablebases/egtb.h"

namespace {

// The generator starts at a point of its sequence that differs from run to
// run, so that the random book choice differs too; the keys were drawn
// before, so the books do not depend on it. Release 0.4.3 has no such step.
[[maybe_unused]] void skip_random_numbers() {
    const int64_t n = get_time_ms() & 0xFFFF;
    for (int64_t i = 0; i < n; ++i) random32();
}

}  // namespace

// The order matters: the keys are the generator's first values (books depend
// on them), and the configuration must be read before the tablebases and the
// transposition table are set up from it.
void init_engine() {
    if constexpr (kRelease043)
        load_exchange_table();
    else
        init_exchange_table();
    init_direction_tables();
    if constexpr (kHasBook) open_books();
    init_black_pst();
    init_distance_table();
    set_default_settings();
    read_config();
    if constexpr (kHasTablebases) egtb_init();
    tt_allocate();
    if constexpr (!kRelease043) skip_random_numbers();
}
