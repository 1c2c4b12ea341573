#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "frontend/identity.h"
#include "frontend/keywords.h"
#include "frontend/number_text.h"
#include "frontend/uci.h"
#include "search/control.h"
#include "search/tt.h"
#include "settings.h"

namespace {

enum class OptionType : int32_t { SPIN, CHECK, COMBO };

// One line of the option list. The default is a spin's number, a check's 0
// or 1 (or the value of the setting named, where the setting decides), or
// the index of a combo's default among its values.
struct UciOption {
    const char* name;
    OptionType type;
    bool present = true;  // false where this program does not offer it
    int32_t default_value = 0;
    int32_t min = 0;
    int32_t max = 0;
    const int32_t* default_setting = nullptr;
    std::array<const char*, 4> values{};  // a combo's, unused ones nullptr
};

// The options in the order of the list. The defaults are printed as they
// stand here, whatever veltrun.ini set, but for OwnBook's. Values of a
// setoption beyond a spin's range are taken as the nearest end; the hash
// size is limited only above, as 1 MB or less asks for the fritz-hash size.
constexpr UciOption uci_options[] = {
    {.name = "Hash", .type = OptionType::SPIN, .default_value = 2, .min = 1, .max = kRelease043 ? 200 : 800},
    {.name = "Style",
     .type = OptionType::COMBO,
     .default_value = STYLE_ACTIVE,
     .values = {"Normal", "Active", "Aggressive", "Suicidal"}},  // in the order of PlayingStyle
    {.name = "Selectivity",
     .type = OptionType::SPIN,
     .default_value = kRelease043 ? 2 : 6,
     .min = 0,
     .max = kRelease043 ? 5 : 10},
    {.name = "Checks in qsearch", .type = OptionType::CHECK, .default_value = 1},
    {.name = "Nullmove reduction factor", .type = OptionType::SPIN, .default_value = 3, .min = 1, .max = 3},
    {.name = "Internal iterative deepening", .type = OptionType::CHECK, .default_value = 1},
    {.name = "FRC", .type = OptionType::COMBO, .present = kChess960, .values = {"aware"}},
    {.name = "FrcCode", .type = OptionType::COMBO, .present = kChess960, .values = {"O-O/O-O-O", "k trailing"}},
    {.name = "EncodeWhen",
     .type = OptionType::COMBO,
     .present = kChess960,
     .values = {"short FRC", "new FRC", "always"}},
    {.name = "OwnBook", .type = OptionType::CHECK, .present = !kChess960, .default_setting = &ownbook_default},
    {.name = "UCI_ShowCurrLine", .type = OptionType::CHECK, .present = !kRelease043},
};

consteval const UciOption& option_named(std::string_view name) {
    const UciOption* found = nullptr;
    for (const UciOption& o : uci_options)
        if (name == o.name) found = &o;
    return *found;  // no constant when there is no such option
}

constexpr const UciOption& HASH_OPTION = option_named("Hash");
constexpr const UciOption& SELECTIVITY_OPTION = option_named("Selectivity");
constexpr const UciOption& NULL_REDUCTION_OPTION = option_named("Nullmove reduction factor");

std::string option_line(const UciOption& o) {
    std::string line = std::string("option name ") + o.name + " type ";
    switch (o.type) {
        case OptionType::SPIN:
            line += "spin default " + std::to_string(o.default_value) + " min " + std::to_string(o.min) + " max " +
                    std::to_string(o.max);
            break;
        case OptionType::CHECK: {
            const int32_t value = o.default_setting != nullptr ? *o.default_setting : o.default_value;
            line += value != 0 ? "check default true" : "check default false";
            break;
        }
        case OptionType::COMBO:
            line += std::string("combo default ") + o.values[static_cast<size_t>(o.default_value)];
            for (const char* value : o.values)
                if (value != nullptr) line += std::string(" var ") + value;
            break;
    }
    return line;
}

// The name and value start right after "setoption name" and one blank.
constexpr size_t OPTION_TEXT_OFFSET = 15;

enum OptionAction : int32_t {
    SET_HASH,
    SET_SELECTIVITY,
    SET_SELECTIVITY_MARGIN,
    SET_STYLE_NORMAL,
    SET_STYLE_ACTIVE,
    SET_STYLE_AGGRESSIVE,
    SET_STYLE_SUICIDAL,
    SET_OWNBOOK_ON,
    SET_OWNBOOK_OFF,
    SET_QSEARCH_CHECKS_ON,
    SET_QSEARCH_CHECKS_OFF,
    SET_IID_ON,
    SET_IID_OFF,
    SET_NULLMOVE_ON,
    SET_NULLMOVE_OFF,
    SET_NULL_REDUCTION,
    SET_SHOW_CURR_LINE_ON,
    SET_SHOW_CURR_LINE_OFF,
};

using OptionPattern = Keyword<OptionAction>;

// First match wins; where fewer characters are compared than the pattern
// has, a value agreeing on those characters is taken ("Style value Aggres").
constexpr OptionPattern option_patterns[] = {
    {"Hash value", 10, SET_HASH, true},
    {"Selectivity value", 17, SET_SELECTIVITY, true},
    {"Selectivity margin value", 24, SET_SELECTIVITY_MARGIN, kRelease043},
    {"Style value Normal", 18, SET_STYLE_NORMAL, true},
    {"Style value Active", 18, SET_STYLE_ACTIVE, true},
    {"Style value Aggressive", 18, SET_STYLE_AGGRESSIVE, true},
    {"Style value Suicidal", 18, SET_STYLE_SUICIDAL, true},
    {"OwnBook value true", 18, SET_OWNBOOK_ON, true},
    {"OwnBook value false", 19, SET_OWNBOOK_OFF, true},
    {"Checks in qsearch value true", 28, SET_QSEARCH_CHECKS_ON, true},
    {"Checks in qsearch value false", 28, SET_QSEARCH_CHECKS_OFF, true},
    {"Internal iterative deepening value true", 39, SET_IID_ON, true},
    {"Internal iterative deepening value false", 40, SET_IID_OFF, true},
    {"Nullmove value true", 18, SET_NULLMOVE_ON, true},
    {"Nullmove value false", 18, SET_NULLMOVE_OFF, true},
    {"Nullmove reduction factor value", 31, SET_NULL_REDUCTION, true},
    {"UCI_ShowCurrLine value true", 27, SET_SHOW_CURR_LINE_ON, !kRelease043},
    {"UCI_ShowCurrLine value false", 27, SET_SHOW_CURR_LINE_OFF, !kRelease043},
};

const char* option_text(const char* line) { return text_after(line, OPTION_TEXT_OFFSET); }

// Option names are compared without regard to case.
const OptionPattern* find_pattern(const char* text) {
    return find_keyword<LetterCase::IGNORED>(option_patterns, text);
}

// The number one character after the pattern; 0 when there is none.
int32_t read_value(const char* text, const OptionPattern& p, int32_t low, int32_t high, int32_t& value) {
    const char* q = text_after(text, std::strlen(p.text) + 1);
    int64_t number = 0;
    if (read_decimal(q, number) == 0) return 0;
    value = clamp_to_int32(number, low, high);
    return 1;
}

void set_hash(const char* text, const OptionPattern& p) {
    int32_t megabytes = 0;
    if (read_value(text, p, INT32_MIN, HASH_OPTION.max, megabytes) != 0) {
        if constexpr (kRelease043)
            hash_mb = std::max(megabytes, 1);
        else
            hash_mb = megabytes <= 1 ? fritz_hash_mb : megabytes;
    }
    // The table is made afresh even when the value could not be read.
    tt_allocate();
}

void set_null_reduction(const char* text, const OptionPattern& p) {
    int32_t factor = 0;
    if (read_value(text, p, NULL_REDUCTION_OPTION.min, NULL_REDUCTION_OPTION.max, factor) == 0) return;
    null_reduction = factor;
    null_reduction_low = factor > 1 ? 2 : factor;
}

}  // namespace

void uci_print_identity() {
    std::printf("id name %s %s\n", ENGINE_NAME, ENGINE_VERSION);
    std::printf("id author Pell Vantrop\n");
    for (const UciOption& o : uci_options)
        if (o.present) std::printf("%s\n", option_line(o).c_str());
    std::printf("uciok\n");
}

int32_t uci_option_replaces_table(const char* line) {
    const OptionPattern* p = find_pattern(option_text(line));
    return p != nullptr && p->id == SET_HASH ? 1 : 0;
}

void uci_set_option(const char* line) {
    const char* text = option_text(line);
    const OptionPattern* p = find_pattern(text);
    if (p == nullptr) return;
    int32_t value = 0;
    switch (p->id) {
        case SET_HASH: set_hash(text, *p); break;
        case SET_SELECTIVITY:
            if (read_value(text, *p, SELECTIVITY_OPTION.min, SELECTIVITY_OPTION.max, value) != 0)
                selectivity_level = value;
            break;
        case SET_SELECTIVITY_MARGIN:
            if (read_value(text, *p, INT32_MIN, INT32_MAX, value) != 0) selectivity_margin = value;
            break;
        case SET_STYLE_NORMAL: playing_style = STYLE_NORMAL; break;
        case SET_STYLE_ACTIVE: playing_style = STYLE_ACTIVE; break;
        case SET_STYLE_AGGRESSIVE: playing_style = STYLE_AGGRESSIVE; break;
        case SET_STYLE_SUICIDAL: playing_style = STYLE_SUICIDAL; break;
        case SET_OWNBOOK_ON: use_own_book = 1; break;
        case SET_OWNBOOK_OFF: use_own_book = 0; break;
        case SET_QSEARCH_CHECKS_ON: qsearch_checks = 1; break;
        case SET_QSEARCH_CHECKS_OFF: qsearch_checks = 0; break;
        case SET_IID_ON: iid_enabled = 1; break;
        case SET_IID_OFF: iid_enabled = 0; break;
        case SET_NULLMOVE_ON:
            null_reduction = 3;
            null_reduction_low = 2;
            break;
        case SET_NULLMOVE_OFF:
            null_reduction = 0;
            null_reduction_low = 0;
            break;
        case SET_NULL_REDUCTION: set_null_reduction(text, *p); break;
        case SET_SHOW_CURR_LINE_ON:
            show_curr_line = 1;
            std::printf("currline enabled.\n");
            break;
        case SET_SHOW_CURR_LINE_OFF: show_curr_line = 0; break;
    }
}
