#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "frontend/identity.h"
#include "frontend/keywords.h"
#include "frontend/number_text.h"
#include "frontend/settings_table.h"
#include "frontend/uci.h"
#include "search/control.h"
#include "search/tt.h"
#include "settings.h"

namespace {

// One line of the option list: a setting's option, or one that no setting
// stands behind. The default is a spin's number, a check's 0 or 1 (or the
// value of the setting named, where the setting decides), or the index of a
// combo's default among its values.
struct OptionLine {
    UciOption option;
    int32_t default_value = 0;
    const int32_t* default_setting = nullptr;
};

// A setting's option line shows its built-in default, whatever veltrun.ini
// set, unless its row names another.
consteval OptionLine line_of(std::string_view setting) {
    const Setting& s = setting_row(setting);
    return {.option = s.uci, .default_value = s.uci.shown_default.value_or(s.initial)};
}

// The options in the order of the list.
constexpr OptionLine option_lines[] = {
    line_of("hash_mb"),
    line_of("playing_style"),
    line_of("selectivity_level"),
    line_of("qsearch_checks"),
    line_of("null_reduction"),
    line_of("iid_enabled"),
    {.option = {.name = "FRC", .type = OPTION_COMBO, .values = {"aware"}, .present = kChess960}},
    {.option = {.name = "FrcCode",
                .type = OPTION_COMBO,
                .values = {"O-O/O-O-O", "k trailing"},
                .present = kChess960}},
    {.option = {.name = "EncodeWhen",
                .type = OPTION_COMBO,
                .values = {"short FRC", "new FRC", "always"},
                .present = kChess960}},
    // Sets the own-book flag, which "uci" takes from the setting.
    {.option = {.name = "OwnBook", .type = OPTION_CHECK, .present = !kChess960}, .default_setting = &ownbook_default},
    line_of("show_curr_line"),
};

std::string option_line(const OptionLine& line) {
    const UciOption& o = line.option;
    std::string text = std::string("option name ") + o.name + " type ";
    switch (o.type) {
        case OPTION_SPIN:
            text += "spin default " + std::to_string(line.default_value) + " min " + std::to_string(o.min) +
                    " max " + std::to_string(o.max);
            break;
        case OPTION_CHECK: {
            const int32_t value = line.default_setting != nullptr ? *line.default_setting : line.default_value;
            text += value != 0 ? "check default true" : "check default false";
            break;
        }
        case OPTION_COMBO:
            text += std::string("combo default ") + o.values[static_cast<size_t>(line.default_value)];
            for (const char* value : o.values)
                if (value != nullptr) text += std::string(" var ") + value;
            break;
    }
    return text;
}

// The name and value start right after "setoption name" and one blank.
constexpr size_t OPTION_TEXT_OFFSET = std::char_traits<char>::length("setoption name ");

enum class OptionAction : int32_t {
    HASH,
    NUMBER,  // the number, within the option's range
    SET,     // the pattern's value
    OWN_BOOK,
    NULL_REDUCTION,
    NULL_MOVE,
    SHOW_CURR_LINE_ON,
};

struct OptionPattern {
    const char* text;
    OptionAction action;
    const Setting* row = nullptr;  // the setting that NUMBER and SET write
    int32_t value = 0;             // what SET, OWN_BOOK and NULL_MOVE write
    bool present = true;  // false where this program does not offer the option
    int32_t compared = keyword_length(text);
};

constexpr const Setting& HASH_ROW = setting_row("hash_mb");
constexpr const Setting& STYLE_ROW = setting_row("playing_style");
constexpr const Setting& SELECTIVITY_ROW = setting_row("selectivity_level");
constexpr const Setting& QSEARCH_CHECKS_ROW = setting_row("qsearch_checks");
constexpr const Setting& IID_ROW = setting_row("iid_enabled");
constexpr const Setting& NULL_REDUCTION_ROW = setting_row("null_reduction");
constexpr const Setting& NULL_REDUCTION_LOW_ROW = setting_row("null_reduction_low");
constexpr const Setting& SHOW_CURR_LINE_ROW = setting_row("show_curr_line");

// A style is told by its first six letters, as in veltrun.ini.
constexpr int32_t STYLE_PATTERN_COMPARED = keyword_length("Style value ") + STYLE_LETTERS;

// First match wins. Some values are told by fewer letters than they have,
// as they always have been, so that a GUI that sends the shorter form
// ("Nullmove value tru") is still understood.
constexpr OptionPattern option_patterns[] = {
    {"Hash value", OptionAction::HASH},
    {"Selectivity value", OptionAction::NUMBER, &SELECTIVITY_ROW},
    {.text = "Style value Normal",
     .action = OptionAction::SET,
     .row = &STYLE_ROW,
     .value = STYLE_NORMAL,
     .compared = STYLE_PATTERN_COMPARED},
    {.text = "Style value Active",
     .action = OptionAction::SET,
     .row = &STYLE_ROW,
     .value = STYLE_ACTIVE,
     .compared = STYLE_PATTERN_COMPARED},
    {.text = "Style value Aggressive",
     .action = OptionAction::SET,
     .row = &STYLE_ROW,
     .value = STYLE_AGGRESSIVE,
     .compared = STYLE_PATTERN_COMPARED},
    {.text = "Style value Suicidal",
     .action = OptionAction::SET,
     .row = &STYLE_ROW,
     .value = STYLE_SUICIDAL,
     .compared = STYLE_PATTERN_COMPARED},
    {"OwnBook value true", OptionAction::OWN_BOOK, nullptr, 1},
    {"OwnBook value false", OptionAction::OWN_BOOK, nullptr, 0},
    {"Checks in qsearch value true", OptionAction::SET, &QSEARCH_CHECKS_ROW, 1},
    {.text = "Checks in qsearch value false",
     .action = OptionAction::SET,
     .row = &QSEARCH_CHECKS_ROW,
     .value = 0,
     .compared = keyword_length("Checks in qsearch value fals")},
    {"Internal iterative deepening value true", OptionAction::SET, &IID_ROW, 1},
    {"Internal iterative deepening value false", OptionAction::SET, &IID_ROW, 0},
    // No option line offers these.
    {.text = "Nullmove value true",
     .action = OptionAction::NULL_MOVE,
     .value = 1,
     .compared = keyword_length("Nullmove value tru")},
    {.text = "Nullmove value false",
     .action = OptionAction::NULL_MOVE,
     .value = 0,
     .compared = keyword_length("Nullmove value fal")},
    {"Nullmove reduction factor value", OptionAction::NULL_REDUCTION},
    {.text = "UCI_ShowCurrLine value true",
     .action = OptionAction::SHOW_CURR_LINE_ON,
     .present = SHOW_CURR_LINE_ROW.uci.present},
    {.text = "UCI_ShowCurrLine value false",
     .action = OptionAction::SET,
     .row = &SHOW_CURR_LINE_ROW,
     .value = 0,
     .present = SHOW_CURR_LINE_ROW.uci.present,
     .compared = keyword_length("UCI_ShowCurrLine value fals")},
};

const char* option_text(const char* line) { return text_after(line, OPTION_TEXT_OFFSET); }

// Option names are compared without regard to case.
const OptionPattern* find_pattern(const char* text) {
    return find_keyword<LetterCase::IGNORED>(option_patterns, text);
}

// The number one character after the pattern, taken as the nearest of low
// and high when beyond them; false when there is none.
bool read_value(const char* text, const OptionPattern& p, int32_t low, int32_t high, int32_t& value) {
    const char* q = text_after(text, static_cast<size_t>(keyword_length(p.text)) + 1);
    int64_t number = 0;
    if (read_decimal(q, number) == 0) return false;
    value = clamp_to_int32(number, low, high);
    return true;
}

// The hash size is limited only above, as 1 MB or less asks for the
// fritz-hash size.
void set_hash(const char* text, const OptionPattern& p) {
    int32_t megabytes = 0;
    if (read_value(text, p, INT32_MIN, HASH_ROW.uci.max, megabytes)) {
        if constexpr (kRelease043)
            hash_mb = std::max(megabytes, 1);
        else
            hash_mb = megabytes <= 1 ? fritz_hash_mb : megabytes;
    }
    // The table is made afresh even when the value could not be read.
    tt_allocate();
}

// The low reduction follows the factor up to its own default.
void set_null_reduction(const char* text, const OptionPattern& p) {
    const UciOption& o = NULL_REDUCTION_ROW.uci;
    int32_t factor = 0;
    if (!read_value(text, p, o.min, o.max, factor)) return;
    null_reduction = factor;
    null_reduction_low = std::min(factor, NULL_REDUCTION_LOW_ROW.initial);
}

// On, the null move takes both reductions' defaults again.
void set_null_move(int32_t on) {
    null_reduction = on != 0 ? NULL_REDUCTION_ROW.initial : 0;
    null_reduction_low = on != 0 ? NULL_REDUCTION_LOW_ROW.initial : 0;
}

}  // namespace

void uci_print_identity() {
    std::printf("id name %s %s\n", ENGINE_NAME, ENGINE_VERSION);
    std::printf("id author Pell Vantrop\n");
    for (const OptionLine& line : option_lines)
        if (line.option.present) std::printf("%s\n", option_line(line).c_str());
    std::printf("uciok\n");
}

int32_t uci_option_replaces_table(const char* line) {
    const OptionPattern* p = find_pattern(option_text(line));
    return p != nullptr && p->action == OptionAction::HASH ? 1 : 0;
}

void uci_set_option(const char* line) {
    const char* text = option_text(line);
    const OptionPattern* p = find_pattern(text);
    if (p == nullptr) return;
    switch (p->action) {
        case OptionAction::HASH: set_hash(text, *p); break;
        case OptionAction::NUMBER: {
            const UciOption& o = p->row->uci;
            int32_t value = 0;
            if (read_value(text, *p, o.min, o.max, value)) *p->row->value = value;
            break;
        }
        case OptionAction::SET: *p->row->value = p->value; break;
        case OptionAction::OWN_BOOK: use_own_book = p->value; break;
        case OptionAction::NULL_REDUCTION: set_null_reduction(text, *p); break;
        case OptionAction::NULL_MOVE: set_null_move(p->value); break;
        case OptionAction::SHOW_CURR_LINE_ON:
            show_curr_line = 1;
            std::printf("currline enabled.\n");
            break;
    }
}
