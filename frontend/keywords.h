// Keyword tables: the xboard and UCI commands, the UCI option patterns and
// the configuration keys are all told by the start of their line.
#pragma once

#include <strings.h>

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>

// One row of a table. A keyword may compare fewer characters than it has,
// so that a shorter start of the line is enough ("nopo" for "nopost").
template <typename Id>
struct Keyword {
    const char* text;
    int32_t compared;
    Id id;
    bool present;  // false where this program does not have the keyword
};

// Any row with a keyword's text, compared length and presence; the
// configuration keys carry more than an id.
template <typename Row>
concept KeywordRow = requires(const Row& row) {
    { row.text } -> std::convertible_to<const char*>;
    { row.compared } -> std::convertible_to<int32_t>;
    { row.present } -> std::convertible_to<bool>;
};

enum class LetterCase : int32_t { EXACT, IGNORED };

// The first present row whose compared characters begin the line, so the
// order of a table decides between keywords that share a start; nullptr when
// none does. A line that ends early matches nothing longer than itself.
template <LetterCase Case, KeywordRow Row, size_t N>
const Row* find_keyword(const Row (&table)[N], const char* line) {
    for (const Row& row : table) {
        if (!row.present) continue;
        const auto n = static_cast<size_t>(row.compared);
        const int32_t order = Case == LetterCase::EXACT ? std::strncmp(line, row.text, n) : strncasecmp(line, row.text, n);
        if (order == 0) return &row;
    }
    return nullptr;
}

// What follows a keyword is read at a fixed distance from the start of its
// line; a line too short to reach it gives its empty end.
inline const char* text_after(const char* line, size_t count) { return line + std::min(count, std::strlen(line)); }
