#include <cstring>

#include "search/search.h"

void reset_search() {
    nodes = 0;
    nodes_since_poll = 0;
    search_ply = 0;
    abort_search = 0;
    sel_depth = 1;
    std::memset(history, 0, sizeof history);
    ++tt_generation;
}

// Until the search exists there is no move to offer.
void think() {
    reset_search();
    pv_length = 0;
}

// Until the time control exists a search is never stopped by the clock.
void check_time() {}
