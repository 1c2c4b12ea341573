// The settings table: one row per setting, with its built-in default, its
// veltrun.ini key and range, and the UCI option that sets it where it has
// one. The defaults, the configuration file and the UCI front end all read
// their part of a setting from its row.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "board/move_text.h"
#include "frontend/keywords.h"
#include "settings.h"
#include "variant.h"

// How a veltrun.ini value is read.
enum IniValue : int32_t {
    INI_NONE,           // the setting has no key
    INI_INTEGER,        // an optional sign and decimal digits, as "%d" reads them
    INI_POWER_OF_TWO,   // an integer that must also be a power of two
    INI_NOT_N_FLAG,     // 0 for a value beginning with 'n', else 1
    INI_Y_FLAG,         // 1 for a value beginning with 'y', else 0
    INI_STYLE,          // a style word
    INI_NULL_MOVE,      // 'n' switches the null move off, anything else changes nothing
    INI_TEXT,           // the text to the line end
    INI_PIECE_LETTERS,  // six printable letters
};

// Where a value begins: right after the key, or past the one character
// after it, whatever that is, so that "resign=no" works as "resign no"
// does. Blanks are skipped from there.
enum ValueStart : int32_t { VALUE_AFTER_BLANKS, VALUE_PAST_ONE_CHARACTER };

// A key is matched on its start without regard to case, over its whole
// text. An integer outside min to max leaves the setting as it was.
struct IniKey {
    const char* text = nullptr;
    IniValue kind = INI_NONE;
    ValueStart start = VALUE_PAST_ONE_CHARACTER;
    int32_t min = 0;
    int32_t max = 0;
    bool present = text != nullptr;  // false where this program has no such key
    int32_t compared = keyword_length(text);
};

enum OptionType : int32_t { OPTION_CHECK, OPTION_SPIN, OPTION_COMBO };

// The styles by PlayingStyle, as the UCI option names them. veltrun.ini and
// UCI tell them apart by their first six letters, so "aggres" is enough.
inline constexpr std::array<const char*, 4> style_names = {"Normal", "Active", "Aggressive", "Suicidal"};
inline constexpr int32_t STYLE_LETTERS = 6;

// The table size that "uci" starts with, and so the Hash option's default.
inline constexpr int32_t UCI_HASH_MB = 2;

// The option line shows the setting's built-in default unless it names
// another one. A setoption value beyond a spin's range is taken as the
// nearest end, but for a Hash of 1 MB or less, which asks for the
// fritz-hash size.
struct UciOption {
    const char* name = nullptr;  // nullptr: no option
    OptionType type = OPTION_CHECK;
    int32_t min = 0;
    int32_t max = 0;
    std::array<const char*, 4> values{};  // a combo's, unused ones nullptr
    std::optional<int32_t> shown_default{};
    bool present = name != nullptr;  // false where this program does not offer it
};

// A setting is an integer (a flag holds 0 or 1) or a text; `initial` is its
// default in the program being built.
struct Setting {
    const char* name;
    int32_t* value = nullptr;
    char* text = nullptr;
    int32_t text_size = 0;  // with the text's end
    int32_t initial = 0;
    const char* initial_text = "";
    IniKey ini{};
    UciOption uci{};
};

// veltrun.ini's keys are tried in the order of the rows, and the first that
// begins the line wins, so the order is part of the file format: "R" takes
// every line beginning with an r that "resign" has not taken.
inline constexpr Setting settings_table[] = {
    {.name = "hash_mb",
     .value = &hash_mb,
     .initial = DEFAULT_HASH_MB,
     .ini = {"hash", INI_INTEGER, VALUE_AFTER_BLANKS, 0, HASH_MB_MAX},
     .uci = {.name = "Hash",
             .type = OPTION_SPIN,
             .min = 1,
             .max = kRelease043 ? 200 : 800,
             .shown_default = UCI_HASH_MB}},
    // Replaces a UCI Hash value of 1 MB or less; release 0.4.3 has none.
    {.name = "fritz_hash_mb",
     .value = &fritz_hash_mb,
     .initial = DEFAULT_HASH_MB,
     .ini = {"fritz-hash", INI_INTEGER, VALUE_AFTER_BLANKS, 0, HASH_MB_MAX, !kRelease043}},
    // Release 0.4.3 has no key for it: its grain is fixed.
    {.name = "grain_size",
     .value = &grain_size,
     .initial = kRelease043 ? 2 : 4,
     .ini = {"grain-size", INI_POWER_OF_TWO, VALUE_AFTER_BLANKS, 1, GRAIN_SIZE_MAX, !kRelease043}},
    {.name = "resign_enabled", .value = &resign_enabled, .ini = {"resign", INI_NOT_N_FLAG}},
    // The own-book flag that "uci" sets, and so the OwnBook option's default.
    {.name = "ownbook_default", .value = &ownbook_default, .ini = {"ownbook-default", INI_Y_FLAG}},
    {.name = "use_tbook", .value = &use_tbook, .ini = {.text = "tbook", .kind = INI_Y_FLAG, .present = !kRelease043}},
    {.name = "playing_style",
     .value = &playing_style,
     .initial = STYLE_ACTIVE,
     .ini = {"style", INI_STYLE, VALUE_AFTER_BLANKS},
     .uci = {.name = "Style", .type = OPTION_COMBO, .values = style_names}},
    {.name = "selectivity_level",
     .value = &selectivity_level,
     .initial = kRelease043 ? 2 : 6,
     .ini = {"selectivity", INI_INTEGER, VALUE_PAST_ONE_CHARACTER, 0, SELECTIVITY_MAX},
     .uci = {"Selectivity", OPTION_SPIN, 0, kRelease043 ? 5 : 10}},
    {.name = "qsearch_checks",
     .value = &qsearch_checks,
     .initial = 1,
     .ini = {"qsearch-checks", INI_NOT_N_FLAG},
     .uci = {"Checks in qsearch", OPTION_CHECK}},
    // The reduction while much material is left.
    {.name = "null_reduction",
     .value = &null_reduction,
     .initial = 3,
     .ini = {"R", INI_INTEGER, VALUE_AFTER_BLANKS, 0, NULL_REDUCTION_MAX},
     .uci = {"Nullmove reduction factor", OPTION_SPIN, 1, 3}},
    // The reduction with little material left. Its key, "nullmove no",
    // switches both reductions off.
    {.name = "null_reduction_low", .value = &null_reduction_low, .initial = 2, .ini = {"nullmove", INI_NULL_MOVE}},
    // Release 0.4.3 only: its score unit and its resigning follow it.
    {.name = "mtdf_enabled",
     .value = &mtdf_enabled,
     .initial = 1,
     .ini = {.text = "mtdf", .kind = INI_NOT_N_FLAG, .present = kRelease043}},
    {.name = "bm_extensions", .value = &bm_extensions, .initial = 1, .ini = {"bm-exts", INI_NOT_N_FLAG}},
    {.name = "iid_enabled",
     .value = &iid_enabled,
     .initial = 1,
     .ini = {"iid", INI_NOT_N_FLAG},
     .uci = {"Internal iterative deepening", OPTION_CHECK}},
    {.name = "tb_path", .text = tb_path, .text_size = TB_PATH_SIZE, .ini = {"tbpath", INI_TEXT}},
    {.name = "white_score", .value = &white_score, .ini = {"white-score", INI_NOT_N_FLAG}},
    {.name = "piece_letters",
     .text = piece_letters,
     .text_size = PIECE_LETTERS_SIZE,
     .initial_text = "PNBRQK",
     .ini = {"piece-letters", INI_PIECE_LETTERS}},
    {.name = "san_output", .value = &san_output, .ini = {"san", INI_NOT_N_FLAG}},
    // A UCI option only, which release 0.4.3 does not offer.
    {.name = "show_curr_line",
     .value = &show_curr_line,
     .uci = {.name = "UCI_ShowCurrLine", .type = OPTION_CHECK, .present = !kRelease043}},
};

// Every default text fits its setting.
static_assert([] {
    for (const Setting& s : settings_table)
        if (s.text_size != 0 && keyword_length(s.initial_text) >= s.text_size) return false;
    return true;
}());

// The row of a setting by its name, found as the program is compiled.
consteval const Setting& setting_row(std::string_view name) {
    const Setting* found = nullptr;
    for (const Setting& s : settings_table)
        if (name == s.name) found = &s;
    return *found;  // no constant when the setting has no row
}
