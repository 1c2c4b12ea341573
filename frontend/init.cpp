#include "frontend/init.h"

#include <cstdint>
#include <cstring>

#include "board/attack.h"
#include "board/castling.h"
#include "board/keys.h"
#include "board/movegen.h"
#include "book/book.h"
#include "eval/distance.h"
#include "eval/eval.h"
#include "eval/pawn_hash.h"
#include "eval/tables.h"
#include "frontend/config.h"
#include "frontend/defaults.h"
#include "frontend/game_setup.h"
#include "frontend/input.h"
#include "frontend/protocol_state.h"
#include "platform/wall_clock.h"
#include "release043/release043.h"
#include "search/control.h"
#include "search/order.h"
#include "search/search.h"
#include "search/think.h"
#include "search/time.h"
#include "search/tt.h"
#include "settings.h"
#include "tablebases/egtb.h"

namespace {

// The generator starts at a point of its sequence that differs from run to
// run, so that the random book choice differs too; the keys were drawn
// before, so the books do not depend on it. Release 0.4.3 has no such step.
[[maybe_unused]] void skip_random_numbers() {
    const int64_t n = get_time_ms() & 0xFFFF;
    for (int64_t i = 0; i < n; ++i) random32();
}

}  // namespace

// The order matters: the keys are the generator's first values (books depend
// on them), and the configuration must be read before the tablebases and the
// transposition table are set up from it.
void init_engine() {
    if constexpr (kRelease043)
        load_exchange_table();
    else
        init_exchange_table();
    init_direction_tables();
    if constexpr (kHasBook) open_books();
    init_distance_table();
    set_default_settings();
    read_config();
    if constexpr (kHasTablebases) egtb_init();
    tt_allocate();
    if constexpr (!kRelease043) skip_random_numbers();
    // From here on the searches read standard input.
    poll_seam = poll_input;
}

void restart_engine_state(int32_t table_mb) {
    set_default_settings();
    hash_mb = table_mb;
    history_shift = 0;
    if constexpr (!kRelease043) init_search_margins();
    easy_mode = 0;
    predicted_move = Move{};
    last_clock_ms = 0;
    uci_debug = 0;
    resign_counter = 0;
    command_in_search = 0;
    held_commands.clear();
    reset_input_reader();
    batch_run = 0;
    pv_length = 0;
    iteration_limit = MAX_ITERATIONS;
    target_time_ms = hard_limit_ms = NO_TIME_LIMIT_MS;
    mtd_lower = -NO_SCORE;
    mtd_upper = NO_SCORE;
    for (int32_t k = 1; k <= 3; ++k) {
        fut_low[k] = -NO_SCORE;
        fut_high[k] = NO_SCORE;
    }
    tt_in_poll = 0;
    tt_resize_pending = 0;
    if (tt_bucket_count == tt_buckets_for_hash_mb(hash_mb))
        tt_clear();
    else
        tt_allocate();
    std::memset(pawn_hash, 0, sizeof pawn_hash);
    std::memset(killer, 0, sizeof killer);
    std::memset(mate_killer, 0, sizeof mate_killer);
    std::memset(threat_move, 0, sizeof threat_move);
    std::memset(threat_flag, 0, sizeof threat_flag);
    std::memset(threat_ext_flag, 0, sizeof threat_ext_flag);
    std::memset(move_ext, 0, sizeof move_ext);
    std::memset(check_count, 0, sizeof check_count);
    std::memset(iteration_score, 0, sizeof iteration_score);
    std::memset(king_safety_at_ply, 0, sizeof king_safety_at_ply);
    std::memset(base_score_at_ply, 0, sizeof base_score_at_ply);
    std::memset(white_attacks, 0, sizeof white_attacks);
    std::memset(black_attacks, 0, sizeof black_attacks);
    for (Move*& start : move_list_start) start = move_stack;
    chess960_castlings = STANDARD_CASTLINGS;
    // The rest, the protocol state included, is the new game's.
    new_game();
}

void restart_engine_state() { restart_engine_state(DEFAULT_HASH_MB); }
