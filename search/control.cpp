#include "search/control.h"

namespace {

// Until the front end puts its poll in the seam, a search reads no input.
void no_poll() {}

}  // namespace

void (*poll_seam)() = no_poll;
