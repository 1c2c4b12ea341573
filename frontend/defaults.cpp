#include "frontend/defaults.h"

#include <cstring>

#include "board/board.h"
#include "board/move_text.h"
#include "frontend/protocol_state.h"
#include "frontend/seams.h"
#include "frontend/xboard.h"
#include "search/control.h"
#include "settings.h"

void set_default_settings() {
    hash_mb = DEFAULT_HASH_MB;
    if constexpr (kRelease043) {
        grain_size = 2;  // fixed in this release
        selectivity_level = 2;
        selectivity_margin = 1;
        mtdf_enabled = 1;
    } else {
        fritz_hash_mb = DEFAULT_HASH_MB;
        grain_size = 4;
        use_tbook = 0;
        selectivity_level = 6;
        show_curr_line = 0;
    }
    resign_enabled = 0;
    // Only veltrun.ini sets these; a fresh start of the tests must clear them too.
    ownbook_default = 0;
    tb_path[0] = '\0';
    playing_style = STYLE_ACTIVE;
    qsearch_checks = 1;
    null_reduction = 3;
    null_reduction_low = 2;
    bm_extensions = 1;
    iid_enabled = 1;
    white_score = 0;
    std::strcpy(piece_letters, "PNBRQK");
    san_output = 0;

    default_time_control = TimeControl{TC_TIME_INCREMENT, 0, 300000, 0, 0};

    xboard_mode = 0;
    uci_mode = 0;
    line_in_search_seam = xboard_handle_line_in_search;
    uci_move_text = 0;
    ics_mode = 0;
    ics_computer = 0;
    infinite_search = 0;
    test_mode = 0;
}
