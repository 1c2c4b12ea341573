#include "eval/eval.h"
#include "search/search.h"

// The first rule that applies decides, and none gives more than a ply. The
// best score so far plays no part in this release's rules.
int32_t move_extension(const Move* move, int32_t /*best*/, int32_t in_check, int32_t evasion_count,
                       int32_t threat) {
    const int32_t p = search_ply;
    if (move->gives_check) return 60;
    if (in_check && evasion_count == 1) return 45;
    if (threat != 0) return 45;
    if (is_pawn_push_to_7th(move)) return 45;
    if (is_pawn_push_to_6th(move)) return 30;
    if (in_check) return evasion_count == 2 ? 20 : 0;
    // The root has no ply before it.
    if (p >= 1 && king_safety_at_ply[side_to_move][p] - king_safety_at_ply[side_to_move][p - 1] < -64) return 30;
    return 0;
}
