#include "board/attack.h"
#include "board/fen.h"
#include "book/book.h"
#include "eval/eval.h"
#include "frontend/frontend.h"
#include "frontend/settings.h"
#include "release043/release043.h"
#include "search/tt.h"
#include "tablebases/egtb.h"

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
