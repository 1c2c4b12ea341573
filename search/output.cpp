#include "search/search.h"

// Until the search output exists the status request prints nothing.
void print_stat01() {}

// Until the search output exists the root move being searched is not reported.
void print_currmove() {}
