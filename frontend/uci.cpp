#include "frontend/frontend.h"

// Until the UCI front end exists, "uci" returns to the xboard loop and a
// search in UCI mode sees no input.
void uci_loop() {}
void uci_poll_input() {}
