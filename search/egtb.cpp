#include "search/egtb.h"

// Until the tablebase access layer exists there are no tables: tb_max_men
// stays 0 and every probe answers "no table".
void egtb_init() {}

int32_t egtb_probe(int32_t*) { return 0; }
