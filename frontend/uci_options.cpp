#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frontend/frontend.h"
#include "frontend/keywords.h"
#include "frontend/settings.h"
#include "frontend/uci.h"
#include "search/tt.h"

namespace {

// The ranges that the option lines advertise; values beyond them are taken
// as the nearest end.
constexpr int32_t HASH_OPTION_MAX = kRelease043 ? 200 : 800;
constexpr int32_t SELECTIVITY_OPTION_MAX = kRelease043 ? 5 : 10;
constexpr int32_t NULL_REDUCTION_OPTION_MIN = 1;
constexpr int32_t NULL_REDUCTION_OPTION_MAX = 3;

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
    if (read_value(text, p, INT32_MIN, HASH_OPTION_MAX, megabytes) != 0) {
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
    if (read_value(text, p, NULL_REDUCTION_OPTION_MIN, NULL_REDUCTION_OPTION_MAX, factor) == 0) return;
    null_reduction = factor;
    null_reduction_low = factor > 1 ? 2 : factor;
}

}  // namespace

void uci_print_identity() {
    std::printf("id name %s %s\n", ENGINE_NAME, ENGINE_VERSION);
    std::printf("id author Pell Vantrop\n");
    std::printf("option name Hash type spin default 2 min 1 max %d\n", HASH_OPTION_MAX);
    std::printf("option name Style type combo default Active var Normal var Active var Aggressive var Suicidal\n");
    std::printf("option name Selectivity type spin default %d min 0 max %d\n", kRelease043 ? 2 : 6,
                SELECTIVITY_OPTION_MAX);
    std::printf("option name Checks in qsearch type check default true\n");
    std::printf("option name Nullmove reduction factor type spin default 3 min 1 max 3\n");
    std::printf("option name Internal iterative deepening type check default true\n");
    if constexpr (kChess960) {
        std::printf("option name FRC type combo default aware var aware\n");
        std::printf("option name FrcCode type combo default O-O/O-O-O var O-O/O-O-O var k trailing\n");
        std::printf("option name EncodeWhen type combo default short FRC var short FRC var new FRC var always\n");
    } else {
        std::printf("option name OwnBook type check default %s\n", ownbook_default != 0 ? "true" : "false");
    }
    if constexpr (!kRelease043) std::printf("option name UCI_ShowCurrLine type check default false\n");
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
            if (read_value(text, *p, 0, SELECTIVITY_OPTION_MAX, value) != 0) selectivity_level = value;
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
