// Keyword tables: the xboard and UCI commands, the UCI option patterns and
// the configuration keys are all told by the start of their line.
#pragma once

#include <strings.h>

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

// The characters of a keyword; none for a row that has no keyword.
constexpr int32_t keyword_length(const char* text) {
    return text == nullptr ? 0 : static_cast<int32_t>(std::char_traits<char>::length(text));
}

// One row of a table. A line must begin with the whole keyword, unless the
// row compares fewer characters on purpose and says why.
template <typename Id>
struct Keyword {
    const char* text;
    Id id;
    bool present = true;  // false where this program does not have the keyword
    int32_t compared = keyword_length(text);
};

// Any row with a keyword's text, compared length and presence; the option
// patterns and the configuration keys carry more than an id.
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
// `keyword` finds the keyword of a row that holds it among other things.
template <LetterCase Case, typename Row, size_t N, typename Project = std::identity>
    requires KeywordRow<std::remove_cvref_t<std::invoke_result_t<Project, const Row&>>>
const Row* find_keyword(const Row (&table)[N], const char* line, Project keyword = {}) {
    for (const Row& row : table) {
        const auto& k = std::invoke(keyword, row);
        if (!k.present) continue;
        const auto n = static_cast<size_t>(k.compared);
        const int32_t order = Case == LetterCase::EXACT ? std::strncmp(line, k.text, n) : strncasecmp(line, k.text, n);
        if (order == 0) return &row;
    }
    return nullptr;
}

// Whether the line begins with the whole word, compared with case.
inline bool begins_with(const char* line, std::string_view word) {
    return std::strncmp(line, word.data(), word.size()) == 0;
}

// What follows a keyword is read at a fixed distance from the start of its
// line; a line too short to reach it gives its empty end.
inline const char* text_after(const char* line, size_t count) { return line + std::min(count, std::strlen(line)); }
