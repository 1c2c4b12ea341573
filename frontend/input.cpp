#include "frontend/frontend.h"

// Until the input reader exists a search sees no input.
void poll_input() {}
