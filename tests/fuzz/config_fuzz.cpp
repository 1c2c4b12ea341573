// veltrun.ini: whatever the file holds, every setting stays within what the
// engine can work with, the search can be set up from them, and the
// tablebase directories named are searched without fault.
#include <cstring>
#include <string>

#include "frontend/config.h"
#include "frontend/init.h"
#include "frontend/settings_table.h"
#include "fuzz_support.h"
#include "search/search.h"
#include "search/tt.h"
#include "settings.h"
#include "tablebases/egtb.h"

namespace {

bool within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

bool is_power_of_two(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

// Every setting holds what its key can give it, or its default.
bool holds_what_its_key_gives(const Setting& s) {
    const IniKey& key = s.ini;
    switch (key.kind) {
        case INI_NOT_N_FLAG:
        case INI_Y_FLAG: return *s.value == 0 || *s.value == 1;
        case INI_INTEGER: return within(*s.value, key.min, key.max);
        case INI_POWER_OF_TWO: return within(*s.value, key.min, key.max) && is_power_of_two(*s.value);
        case INI_STYLE: return within(*s.value, STYLE_NORMAL, STYLE_SUICIDAL);
        case INI_NULL_MOVE: return *s.value == 0 || *s.value == s.initial;
        case INI_TEXT: return std::memchr(s.text, '\0', static_cast<size_t>(s.text_size)) != nullptr;
        case INI_PIECE_LETTERS: return std::strlen(s.text) == 6;
        case INI_NONE: return *s.value == s.initial;
    }
    return false;
}

void check_settings() {
    for (const Setting& s : settings_table)
        if (!holds_what_its_key_gives(s)) fuzz_fail((std::string("a setting its key cannot give: ") + s.name).c_str());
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
