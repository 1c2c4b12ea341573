#include "search/rules.h"

#include <algorithm>

#include "board/board.h"
#include "board/status.h"
#include "search/order.h"
#include "search/search.h"
#include "settings.h"

namespace {

// The settings are not range-checked where they are read; this keeps the
// shift of the history rule well-defined.
constexpr int32_t MAX_SELECTIVITY = 19;

// The reductions reach the search as set: veltrun.ini takes up to
// NULL_REDUCTION_MAX plies, the UCI option less, a test any value. More than
// 8 plies are taken as 8, which keeps the null move's depth, and the depths
// below it that the table stores in 16 bits, far inside their range.
constexpr int32_t MAX_NULL_REDUCTION = 8;
int32_t null_reduction_plies(int32_t setting) { return std::clamp(setting, 0, MAX_NULL_REDUCTION); }

// Less than a rook, in the release's own piece values.
constexpr int32_t MINOR_MATERIAL_LIMIT = kRelease043 ? 639 : 644;

}  // namespace

int32_t history_reduction(const Move* move) {
    const int32_t s = search_ply;
    const int32_t selectivity = std::clamp(selectivity_level, 0, MAX_SELECTIVITY);
    if (move->captured != EMPTY || nodes <= 32767 || selectivity == 0) return 0;
    if (move_ext[s - 1] != 0 || (s >= 2 && move_ext[s - 2] != 0)) return 0;
    const uint64_t h = history[board_to_64[move->from]][board_to_64[move->to]];
    if (h < nodes >> 24) {
        for (int32_t i = s - 3; i >= std::max(s - 6, 0); --i)
            if (move_ext[i] != 0) return 1;
        return 2;
    }
    return h < nodes >> (19 - selectivity) ? 1 : 0;
}

int32_t futility_allowed() {
    const PositionRecord& r = current_record();
    const int32_t p = search_ply;
    if (r.material[0] + r.material[1] <= 3840) return 0;
    // The root has no ply before it.
    for (int32_t i = std::max(p - 1, 0); i <= p; ++i) {
        if (threat_ext_flag[i] != 0) return 0;
        if constexpr (!kRelease043) {
            if (threat_flag[i]) return 0;
        }
    }
    return 1;
}

int32_t is_endgame() {
    const PositionRecord& r = current_record();
    return r.material[0] + r.material[1] <= 3840 ? 1 : 0;
}

int32_t null_move_reduction() {
    const PositionRecord& r = current_record();
    const int32_t m0 = r.material[0];
    const int32_t m1 = r.material[1];
    if (m0 + m1 > 3840) return null_reduction_plies(null_reduction);
    if (m0 == 0 || m1 == 0) return 0;
    if (m0 == 128 * r.pawns[0] && m1 == 128 * r.pawns[1]) return 0;
    if (m0 > MINOR_MATERIAL_LIMIT || m1 > MINOR_MATERIAL_LIMIT) return null_reduction_plies(null_reduction_low);
    return 0;
}

// Castling rights and en passant are not in the key, and a single earlier
// occurrence counts.
int32_t is_repetition() {
    const int32_t g = game_ply;
    const PositionRecord& r = position_stack[g];
    for (int32_t i = 2; i < r.fifty_counter && i <= g; i += 2)
        if (position_stack[g - i].hash_key == r.hash_key) return 1;
    return 0;
}

int32_t is_drawn_position() {
    const int32_t g = game_ply;
    const PositionRecord& r = position_stack[g];
    if (is_repetition() || r.fifty_counter >= FIFTY_MOVE_PLIES) return 1;
    if (r.material[0] == 0 && r.material[1] == 0) return 1;
    if (r.pawns[0] + r.pawns[1] != 0) return 0;
    // At most a minor piece each, and so before the last move too.
    const auto minor_at_most = [](const PositionRecord& x) {
        return x.material[0] <= MINOR_MATERIAL_LIMIT && x.material[1] <= MINOR_MATERIAL_LIMIT;
    };
    return minor_at_most(r) && (g == 0 || minor_at_most(position_stack[g - 1])) ? 1 : 0;
}

// Only a threat found two plies up can repeat: with none, the empty square 0
// would match the stale destination that a null move leaves in its record.
int32_t null_threat_repeats(PackedMove threat, PackedMove earlier_threat, const Move* our_last_move) {
    if (earlier_threat == 0) return 0;
    const int32_t target = packed_to(threat);
    const int32_t earlier_target = packed_to(earlier_threat);
    // The man threatened then has moved and is threatened again, or the same
    // square is threatened again.
    if (target == our_last_move->to) return our_last_move->from == earlier_target ? 1 : 0;
    return target == earlier_target ? 1 : 0;
}
