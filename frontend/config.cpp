#include "frontend/frontend.h"

// The configuration file is read once its keys are defined; until then the
// built-in defaults stay in force.
void read_config() {}
