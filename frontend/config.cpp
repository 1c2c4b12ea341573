#include "frontend/config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "board/move_text.h"
#include "frontend/file_lines.h"
#include "frontend/keywords.h"
#include "platform/files.h"
#include "settings.h"

namespace {

constexpr const char* CONFIG_FILE_NAME = "veltrun.ini";

enum class ValueKind : int32_t {
    INTEGER,
    POWER_OF_TWO,  // an integer that must also be a power of two
    NOT_N_FLAG,    // 0 for a value beginning with 'n', else 1
    Y_FLAG,        // 1 for a value beginning with 'y', else 0
    STYLE,
    NULL_MOVE,  // 'n' switches the null move off, anything else changes nothing
    TB_PATH,
    PIECE_LETTERS,
};

// A key is matched over its first `compared` characters without regard to
// case; its value starts `skip` characters after the start of the key.
struct ConfigKey {
    const char* text;
    int32_t compared;
    int32_t skip;
    ValueKind kind;
    int32_t* setting;  // of the integer and flag kinds
    int32_t min;
    int32_t max;
    bool present;  // false for the keys of the other release
};

constexpr int32_t ANY_MIN = INT32_MIN;
constexpr int32_t ANY_MAX = INT32_MAX;

constexpr ConfigKey config_keys[] = {
    {"hash", 4, 4, ValueKind::INTEGER, &hash_mb, 0, HASH_MB_MAX, true},
    {"fritz-hash", 10, 10, ValueKind::INTEGER, &fritz_hash_mb, 0, HASH_MB_MAX, !kRelease043},
    {"grain-size", 10, 10, ValueKind::POWER_OF_TWO, &grain_size, 1, GRAIN_SIZE_MAX, !kRelease043},
    {"resign", 6, 7, ValueKind::NOT_N_FLAG, &resign_enabled, 0, 0, true},
    {"ownbook-default", 15, 16, ValueKind::Y_FLAG, &ownbook_default, 0, 0, true},
    {"tbook", 5, 6, ValueKind::Y_FLAG, &use_tbook, 0, 0, !kRelease043},
    {"style", 5, 5, ValueKind::STYLE, &playing_style, 0, 0, true},
    {"selectivity", 11, 12, ValueKind::INTEGER, &selectivity_level, 0, SELECTIVITY_MAX, true},
    {"margin", 6, 7, ValueKind::INTEGER, &selectivity_margin, ANY_MIN, ANY_MAX, kRelease043},
    {"qsearch-checks", 14, 15, ValueKind::NOT_N_FLAG, &qsearch_checks, 0, 0, true},
    {"R", 1, 1, ValueKind::INTEGER, &null_reduction, 0, NULL_REDUCTION_MAX, true},
    {"nullmove", 8, 9, ValueKind::NULL_MOVE, nullptr, 0, 0, true},
    {"mtdf", 4, 5, ValueKind::NOT_N_FLAG, &mtdf_enabled, 0, 0, kRelease043},
    {"bm-exts", 7, 8, ValueKind::NOT_N_FLAG, &bm_extensions, 0, 0, true},
    {"iid", 3, 4, ValueKind::NOT_N_FLAG, &iid_enabled, 0, 0, true},
    {"tbpath", 6, 7, ValueKind::TB_PATH, nullptr, 0, 0, true},
    {"white-score", 11, 12, ValueKind::NOT_N_FLAG, &white_score, 0, 0, true},
    {"piece-letters", 13, 14, ValueKind::PIECE_LETTERS, nullptr, 0, 0, true},
    {"san", 3, 4, ValueKind::NOT_N_FLAG, &san_output, 0, 0, true},
};

// Told apart by their first six letters, so "aggres" is enough.
constexpr Keyword<PlayingStyle> style_words[] = {
    {"normal", 6, STYLE_NORMAL, true},
    {"active", 6, STYLE_ACTIVE, true},
    {"aggressive", 6, STYLE_AGGRESSIVE, true},
    {"suicidal", 6, STYLE_SUICIDAL, true},
};

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

const char* skip_blanks(const char* p) {
    while (is_blank(*p)) ++p;
    return p;
}

// An optional sign and decimal digits, as "%d" reads them; false when there
// is no number or it does not fit.
bool read_integer(const char* text, int32_t& value) {
    const char* p = text;
    // "%d" takes a plus sign, which from_chars does not.
    if (p[0] == '+' && std::isdigit(static_cast<unsigned char>(p[1])) != 0) ++p;
    return std::from_chars(p, p + std::strlen(p), value).ec == std::errc{};
}

bool is_power_of_two(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

// The text up to the line end.
int32_t text_length(const char* value) {
    int32_t length = static_cast<int32_t>(std::strlen(value));
    if (length > 0 && value[length - 1] == '\n') --length;
    if (length > 0 && value[length - 1] == '\r') --length;
    return length;
}

// Only six letters are ever used; anything but six printable ones would
// give unreadable move text, so the letters stay as they were.
void set_piece_letters(const char* value) {
    constexpr int32_t LETTERS = 6;
    for (int32_t i = 0; i < LETTERS; ++i)
        if (!std::isgraph(static_cast<unsigned char>(value[i]))) return;
    std::memcpy(piece_letters, value, LETTERS);
    piece_letters[LETTERS] = '\0';
}

void apply_value(const ConfigKey& key, const char* value) {
    switch (key.kind) {
        case ValueKind::INTEGER:
        case ValueKind::POWER_OF_TWO: {
            int32_t n = 0;
            if (!read_integer(value, n) || n < key.min || n > key.max) return;
            if (key.kind == ValueKind::POWER_OF_TWO && !is_power_of_two(n)) return;
            *key.setting = n;
            return;
        }
        case ValueKind::NOT_N_FLAG: *key.setting = value[0] == 'n' ? 0 : 1; return;
        case ValueKind::Y_FLAG: *key.setting = value[0] == 'y' ? 1 : 0; return;
        case ValueKind::STYLE:
            if (const auto* w = find_keyword<LetterCase::IGNORED>(style_words, value)) *key.setting = w->id;
            return;
        case ValueKind::NULL_MOVE:
            if (value[0] == 'n') {
                null_reduction = 0;
                null_reduction_low = 0;
            }
            return;
        case ValueKind::TB_PATH: {
            const int32_t length = std::min(text_length(value), TB_PATH_SIZE - 1);
            std::memcpy(tb_path, value, static_cast<size_t>(length));
            tb_path[length] = '\0';
            return;
        }
        case ValueKind::PIECE_LETTERS: set_piece_letters(value); return;
    }
}

void apply_config_line(const char* line) {
    const char* start = skip_blanks(line);
    if (*start == '\0' || *start == ';') return;
    const ConfigKey* key = find_keyword<LetterCase::IGNORED>(config_keys, start);
    if (key == nullptr) return;
    // The character after the key is passed over whatever it is, but never
    // the end of a short line.
    apply_value(*key, skip_blanks(text_after(start, static_cast<size_t>(key->skip))));
}

}  // namespace

// Anything under the name that is not a regular file (a FIFO would wait for
// a writer) counts as no file.
void read_config() {
    std::FILE* file = nullptr;
    if (open_regular_file(CONFIG_FILE_NAME, &file) != FILE_OPENED) return;
    static char line[INPUT_LINE_SIZE];
    // A line that begins with a zero character ends the settings.
    while (read_file_line(file, line, INPUT_LINE_SIZE) != 0 && line[0] != '\0') apply_config_line(line);
    std::fclose(file);
}
