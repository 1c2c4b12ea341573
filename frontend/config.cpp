#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <span>

#include "frontend/frontend.h"
#include "frontend/settings.h"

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
    const char* key;
    int32_t compared;
    int32_t skip;
    ValueKind kind;
    int32_t* setting;  // of the integer and flag kinds
    int32_t min;
    int32_t max;
};

constexpr int32_t ANY_MIN = INT32_MIN;
constexpr int32_t ANY_MAX = INT32_MAX;

constexpr ConfigKey keys_current[] = {
    {"hash", 4, 4, ValueKind::INTEGER, &hash_mb, 0, HASH_MB_MAX},
    {"fritz-hash", 10, 10, ValueKind::INTEGER, &fritz_hash_mb, 0, HASH_MB_MAX},
    {"grain-size", 10, 10, ValueKind::POWER_OF_TWO, &grain_size, 1, GRAIN_SIZE_MAX},
    {"resign", 6, 7, ValueKind::NOT_N_FLAG, &resign_enabled, 0, 0},
    {"ownbook-default", 15, 16, ValueKind::Y_FLAG, &ownbook_default, 0, 0},
    {"tbook", 5, 6, ValueKind::Y_FLAG, &use_tbook, 0, 0},
    {"style", 5, 5, ValueKind::STYLE, &playing_style, 0, 0},
    {"selectivity", 11, 12, ValueKind::INTEGER, &selectivity_level, 0, SELECTIVITY_MAX},
    {"qsearch-checks", 14, 15, ValueKind::NOT_N_FLAG, &qsearch_checks, 0, 0},
    {"R", 1, 1, ValueKind::INTEGER, &null_reduction, 0, NULL_REDUCTION_MAX},
    {"nullmove", 8, 9, ValueKind::NULL_MOVE, nullptr, 0, 0},
    {"bm-exts", 7, 8, ValueKind::NOT_N_FLAG, &bm_extensions, 0, 0},
    {"iid", 3, 4, ValueKind::NOT_N_FLAG, &iid_enabled, 0, 0},
    {"tbpath", 6, 7, ValueKind::TB_PATH, nullptr, 0, 0},
    {"white-score", 11, 12, ValueKind::NOT_N_FLAG, &white_score, 0, 0},
    {"piece-letters", 13, 14, ValueKind::PIECE_LETTERS, nullptr, 0, 0},
    {"san", 3, 4, ValueKind::NOT_N_FLAG, &san_output, 0, 0},
};

constexpr ConfigKey keys_release043[] = {
    {"hash", 4, 4, ValueKind::INTEGER, &hash_mb, 0, HASH_MB_MAX},
    {"resign", 6, 7, ValueKind::NOT_N_FLAG, &resign_enabled, 0, 0},
    {"ownbook-default", 15, 16, ValueKind::Y_FLAG, &ownbook_default, 0, 0},
    {"style", 5, 5, ValueKind::STYLE, &playing_style, 0, 0},
    {"selectivity", 11, 12, ValueKind::INTEGER, &selectivity_level, 0, SELECTIVITY_MAX},
    {"margin", 6, 7, ValueKind::INTEGER, &selectivity_margin, ANY_MIN, ANY_MAX},
    {"qsearch-checks", 14, 15, ValueKind::NOT_N_FLAG, &qsearch_checks, 0, 0},
    {"R", 1, 1, ValueKind::INTEGER, &null_reduction, 0, NULL_REDUCTION_MAX},
    {"nullmove", 8, 9, ValueKind::NULL_MOVE, nullptr, 0, 0},
    {"mtdf", 4, 5, ValueKind::NOT_N_FLAG, &mtdf_enabled, 0, 0},
    {"bm-exts", 7, 8, ValueKind::NOT_N_FLAG, &bm_extensions, 0, 0},
    {"iid", 3, 4, ValueKind::NOT_N_FLAG, &iid_enabled, 0, 0},
    {"tbpath", 6, 7, ValueKind::TB_PATH, nullptr, 0, 0},
    {"white-score", 11, 12, ValueKind::NOT_N_FLAG, &white_score, 0, 0},
    {"piece-letters", 13, 14, ValueKind::PIECE_LETTERS, nullptr, 0, 0},
    {"san", 3, 4, ValueKind::NOT_N_FLAG, &san_output, 0, 0},
};

constexpr std::span<const ConfigKey> config_keys =
    kRelease043 ? std::span<const ConfigKey>(keys_release043) : std::span<const ConfigKey>(keys_current);

struct StyleWord {
    const char* word;  // compared over six characters
    int32_t style;
};

constexpr StyleWord style_words[] = {
    {"normal", STYLE_NORMAL},
    {"active", STYLE_ACTIVE},
    {"aggressive", STYLE_AGGRESSIVE},
    {"suicidal", STYLE_SUICIDAL},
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
            for (const StyleWord& w : style_words)
                if (strncasecmp(value, w.word, 6) == 0) {
                    *key.setting = w.style;
                    return;
                }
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
    const size_t length = std::strlen(start);
    for (const ConfigKey& key : config_keys) {
        if (strncasecmp(start, key.key, static_cast<size_t>(key.compared)) != 0) continue;
        // The character after the key is passed over whatever it is, but
        // never the end of a short line.
        const size_t skip = std::min(static_cast<size_t>(key.skip), length);
        apply_value(key, skip_blanks(start + skip));
        return;
    }
}

}  // namespace

void read_config() {
    std::FILE* file = std::fopen(CONFIG_FILE_NAME, "r");
    if (file == nullptr) return;
    static char line[INPUT_LINE_SIZE];
    // A line that begins with a zero character ends the settings.
    while (read_file_line(file, line, INPUT_LINE_SIZE) != 0 && line[0] != '\0') apply_config_line(line);
    std::fclose(file);
}
