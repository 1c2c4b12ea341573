#include "frontend/config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "board/move_text.h"
#include "frontend/file_lines.h"
#include "frontend/keywords.h"
#include "frontend/settings_table.h"
#include "platform/files.h"
#include "settings.h"

namespace {

constexpr const char* CONFIG_FILE_NAME = "veltrun.ini";

// Told apart by their first six letters, as the UCI option tells them.
constexpr Keyword<PlayingStyle> style_words[] = {
    {.text = style_names[STYLE_NORMAL], .id = STYLE_NORMAL, .compared = STYLE_LETTERS},
    {.text = style_names[STYLE_ACTIVE], .id = STYLE_ACTIVE, .compared = STYLE_LETTERS},
    {.text = style_names[STYLE_AGGRESSIVE], .id = STYLE_AGGRESSIVE, .compared = STYLE_LETTERS},
    {.text = style_names[STYLE_SUICIDAL], .id = STYLE_SUICIDAL, .compared = STYLE_LETTERS},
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
void set_piece_letters(const Setting& s, const char* value) {
    constexpr int32_t LETTERS = 6;
    static_assert(LETTERS < PIECE_LETTERS_SIZE);
    for (int32_t i = 0; i < LETTERS; ++i)
        if (!std::isgraph(static_cast<unsigned char>(value[i]))) return;
    std::memcpy(s.text, value, LETTERS);
    s.text[LETTERS] = '\0';
}

void set_text(const Setting& s, const char* value) {
    const int32_t length = std::min(text_length(value), s.text_size - 1);
    std::memcpy(s.text, value, static_cast<size_t>(length));
    s.text[length] = '\0';
}

void apply_value(const Setting& s, const char* value) {
    const IniKey& key = s.ini;
    switch (key.kind) {
        case INI_INTEGER:
        case INI_POWER_OF_TWO: {
            int32_t n = 0;
            if (!read_integer(value, n) || n < key.min || n > key.max) return;
            if (key.kind == INI_POWER_OF_TWO && !is_power_of_two(n)) return;
            *s.value = n;
            return;
        }
        case INI_NOT_N_FLAG: *s.value = value[0] == 'n' ? 0 : 1; return;
        case INI_Y_FLAG: *s.value = value[0] == 'y' ? 1 : 0; return;
        case INI_STYLE:
            if (const auto* w = find_keyword<LetterCase::IGNORED>(style_words, value)) *s.value = w->id;
            return;
        case INI_NULL_MOVE:
            if (value[0] == 'n') {
                null_reduction = 0;
                null_reduction_low = 0;
            }
            return;
        case INI_TEXT: set_text(s, value); return;
        case INI_PIECE_LETTERS: set_piece_letters(s, value); return;
        case INI_NONE: return;
    }
}

// The value starts right after the key or one character further on.
size_t value_offset(const IniKey& key) {
    const int32_t passed = key.start == VALUE_PAST_ONE_CHARACTER ? 1 : 0;
    return static_cast<size_t>(keyword_length(key.text) + passed);
}

void apply_config_line(const char* line) {
    const char* start = skip_blanks(line);
    if (*start == '\0' || *start == ';') return;
    const Setting* s = find_keyword<LetterCase::IGNORED>(settings_table, start, &Setting::ini);
    if (s == nullptr) return;
    // The character after the key is passed over whatever it is, but never
    // the end of a short line.
    apply_value(*s, skip_blanks(text_after(start, value_offset(s->ini))));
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
