// veltrun.ini: whatever the file holds, every setting stays within what the
// engine can work with, the search can be set up from them, and the
// tablebase directories named are searched without fault.
#include <cstring>

#include "board/move_text.h"
#include "frontend/config.h"
#include "frontend/init.h"
#include "fuzz_support.h"
#include "search/search.h"
#include "search/tt.h"
#include "settings.h"
#include "tablebases/egtb.h"

namespace {

bool within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

bool is_power_of_two(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

void check_settings() {
    const int32_t flags[] = {resign_enabled, ownbook_default, use_tbook,   qsearch_checks,
                             bm_extensions,  iid_enabled,     white_score, san_output};
    for (const int32_t flag : flags)
        if (flag != 0 && flag != 1) fuzz_fail("a switch holds neither 0 nor 1");
    if (!within(hash_mb, 0, HASH_MB_MAX) || !within(fritz_hash_mb, 0, HASH_MB_MAX))
        fuzz_fail("a hash size out of range");
    if (!is_power_of_two(grain_size) || grain_size > GRAIN_SIZE_MAX) fuzz_fail("a grain that is no power of two to 16");
    if (!within(playing_style, STYLE_NORMAL, STYLE_SUICIDAL)) fuzz_fail("no playing style");
    if (!within(selectivity_level, 0, SELECTIVITY_MAX)) fuzz_fail("a selectivity out of range");
    if (!within(null_reduction, 0, NULL_REDUCTION_MAX) || !within(null_reduction_low, 0, NULL_REDUCTION_MAX))
        fuzz_fail("a null-move reduction out of range");
    if (std::memchr(tb_path, '\0', TB_PATH_SIZE) == nullptr) fuzz_fail("the tablebase path is not ended");
    if (std::strlen(piece_letters) != 6) fuzz_fail("the piece letters are not six");
    const uint64_t buckets = tt_buckets_for_hash_mb(hash_mb);
    if (buckets < TT_MIN_BUCKETS || (buckets & (buckets - 1)) != 0) fuzz_fail("a table size that is no power of two");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    restart_engine_state(FUZZ_TABLE_MB);
    write_file("veltrun.ini", data, size);
    read_config();
    check_settings();
    if constexpr (!kRelease043) init_search_margins();
    if constexpr (kHasTablebases) {
        // A damaged table file found there ends the program, which is what
        // start-up does with one; an empty scratch directory has none.
        int status = 0;
        ends_program(egtb_init, status);
    }
    return 0;
}
