#include "eval/eval.h"

// Material and piece-square balance until the full evaluation exists.
int32_t evaluate() {
    const PositionRecord& r = current_record();
    return r.material[0] - r.material[1] + r.pst_sum[0] - r.pst_sum[1];
}
