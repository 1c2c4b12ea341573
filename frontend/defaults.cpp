/*
 * Resets every settings_table entry to its initial number and text, sets the default time control,
 * and clears the protocol flags, leaving the in-search line handler on the xboard one.
 */
#include "frontend/defaults.h"

#include <cstring>

#include "board/board.h"
#include "board/move_text.h"
#include "frontend/protocol_state.h"
#include "frontend/seams.h"
#include "frontend/settings_table.h"
#include "frontend/xboard.h"
#include "search/control.h"
#include "settings.h"

void set_default_settings() {
    for (const Setting& s : settings_table) {
        if (s.value != nullptr) *s.value = s.initial;
        // Text settings get their initial text copied into their own buffer.
        if (s.text != nullptr) std::strcpy(s.text, s.initial_text);
    }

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
