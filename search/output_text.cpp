#include "search/output_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/attack.h"
#include "board/board.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/status.h"
#include "search/think.h"

namespace {

constexpr int32_t kWrapColumns = 43;
constexpr const char* kContinuation = "\n                                   ";  // 35 blanks

// Longest move text with its mark and blank, and the least number of moves
// a wrapped line holds: the bound on what pv_to_san writes.
constexpr int32_t kLongestMoveText = 5 + 1 + 1;
constexpr int32_t kLongestPvText =
    MAX_PLY * kLongestMoveText + (MAX_PLY / ((kWrapColumns - kLongestMoveText - 1) / kLongestMoveText) + 1) * 36 + 1;
static_assert(kLongestPvText <= PV_SAN_TEXT_SIZE, "the PV text buffers must hold the longest PV");

char* append(char* end, const char* text) {
    while (*text != '\0') *end++ = *text++;
    *end = '\0';
    return end;
}

// The legal move of the current position with the squares, promotion and
// kind of m, or nullptr.
const Move* find_legal(const Move& m) {
    generate_legal_moves();
    for (const Move* l = move_list_start[search_ply]; l != move_list_start[search_ply + 1]; ++l)
        if (l->from == m.from && l->to == m.to && l->promotion == m.promotion && l->kind == m.kind) return l;
    return nullptr;
}

}  // namespace

// Every move of the variation is checked against the legal moves of the
// position it is played in before it is made: a variation left over from an
// earlier search, or a table move of another position, ends the text there
// rather than corrupt the board.
char* pv_to_san(PvLayout layout, char* buffer) {
    const int32_t start_ply = search_ply;
    char* out = buffer;
    *out = '\0';
    int32_t column = 0;
    const int32_t moves = std::min(pv_length, PV_SIZE);
    for (int32_t i = 0; i < moves; ++i) {
        // Room for the generators at the ply after this move.
        if (search_ply + 1 >= MAX_PLY || game_record_full()) break;
        const Move* legal = find_legal(pv[i]);
        if (legal == nullptr) break;
        const Move move = *legal;
        char text[MOVE_TEXT_SIZE];
        move_to_san(move, text);
        if (std::strcmp(text, "*") == 0) break;
        make_move(move);
        const int32_t length = static_cast<int32_t>(std::strlen(text));
        if (column + length + 2 > kWrapColumns && layout == PvLayout::CONSOLE_LINES) {
            out = append(out, kContinuation);
            column = 0;
        }
        out = append(out, text);
        if (in_check(side_to_move) != 0) {
            out = append(out, game_status() == STATUS_MATE ? "#" : "+");
            column += 1;
        }
        out = append(out, " ");
        column += length + 1;
    }
    while (search_ply > start_ply) unmake_move(position_stack[game_ply - 1].move_played);
    return buffer;
}

char* format_time(int64_t ms, char* buffer) {
    const long long hours = ms / 3600000;
    ms %= 3600000;
    const long long minutes = ms / 60000;
    ms %= 60000;
    const long long seconds = ms / 1000;
    const long long hundredths = ms % 1000 / 10;
    if (hours > 0)
        std::snprintf(buffer, TIME_TEXT_SIZE, "%lld:%02lld:%02lld", hours, minutes, seconds);
    else if (minutes > 0)
        std::snprintf(buffer, TIME_TEXT_SIZE, "%lld:%02lld", minutes, seconds);
    else
        std::snprintf(buffer, TIME_TEXT_SIZE, "%lld.%02lld", seconds, hundredths);
    return buffer;
}
