#include "release043/release043.h"

// Until mirroring exists the position stays as it is.
void mirror_position() {}
