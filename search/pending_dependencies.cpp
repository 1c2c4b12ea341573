// Weak stand-ins for the evaluation services the search calls, so that the
// engine links until they land; the real definitions replace them without
// any change here.
#include "eval/eval.h"

[[gnu::weak]] void find_threatened_pieces() {}
[[gnu::weak]] int32_t estimate_move_gain(const Move*) { return 0; }
[[gnu::weak]] int32_t see(int32_t, int32_t) { return 0; }
