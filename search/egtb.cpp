#include "search/egtb.h"

// Until the tablebase access layer exists every probe answers "no table".
void egtb_init() {}
