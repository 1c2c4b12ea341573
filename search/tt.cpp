#include "search/tt.h"

// The table itself comes with the search; until then there is nothing to size.
void tt_allocate() {}
