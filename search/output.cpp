#include "search/search.h"

// Until the search output exists the status request prints nothing.
void print_stat01() {}
