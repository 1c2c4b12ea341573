#include <algorithm>
#include <cstring>

#include "board/attack.h"
#include "board/board.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/status.h"
#include "frontend/frontend.h"
#include "frontend/settings.h"
#include "search/search.h"

namespace {

constexpr const char* kEnglishLetters = "PNBRQK";

// The letter of a piece kind (1-6) from the piece-letters setting; a setting
// shorter than six letters keeps the English letters for the rest.
char piece_letter(int32_t kind) {
    if (std::strlen(piece_letters) >= static_cast<size_t>(kind)) return piece_letters[kind - 1];
    return kEnglishLetters[kind - 1];
}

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

char* move_to_san(Move move, char* buffer) {
    if (move.kind == KIND_WHITE_OO || move.kind == KIND_BLACK_OO) return std::strcpy(buffer, "O-O");
    if (move.kind == KIND_WHITE_OOO || move.kind == KIND_BLACK_OOO) return std::strcpy(buffer, "O-O-O");
    char* p = buffer;
    const int32_t kind = kind_of(move.piece);
    if (kind == WHITE_PAWN) {
        if (move.captured != EMPTY) {
            *p++ = static_cast<char>('a' + file_of(move.from));
            *p++ = 'x';
        }
        square_name(move.to, p);
        p += 2;
        if (move.promotion != EMPTY) *p++ = piece_letter(kind_of(move.promotion));
        *p = '\0';
        return buffer;
    }

    if (search_ply >= MAX_PLY) return std::strcpy(buffer, "*");
    generate_legal_moves();
    bool found = false;
    bool other_file = false;
    bool same_file = false;
    bool same_rank = false;
    for (const Move* m = move_list_start[search_ply]; m != move_list_start[search_ply + 1]; ++m) {
        if (m->to != move.to) continue;
        if (m->from == move.from) {
            found = true;
        } else if (m->piece == move.piece) {
            if (file_of(m->from) != file_of(move.from)) other_file = true;
            else same_file = true;
            if (rank_of(m->from) == rank_of(move.from)) same_rank = true;
        }
    }
    if (!found) return std::strcpy(buffer, "*");
    *p++ = piece_letter(kind);
    // The file tells the pieces apart unless another shares it, then the
    // rank; when both are shared the whole square is written.
    if (other_file && (!same_file || same_rank)) *p++ = static_cast<char>('a' + file_of(move.from));
    if (same_file) *p++ = static_cast<char>('1' + rank_of(move.from));
    if (move.captured != EMPTY) *p++ = 'x';
    square_name(move.to, p);
    return buffer;
}

// Every move of the variation is checked against the legal moves of the
// position it is played in before it is made: a variation left over from an
// earlier search, or a table move of another position, ends the text there
// rather than corrupt the board.
char* pv_to_san(char* buffer) {
    const int32_t start_ply = search_ply;
    char* out = buffer;
    char* flat = pv_san_text;
    *out = '\0';
    *flat = '\0';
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
        if (column + length + 2 > kWrapColumns && xboard_mode == 0) {
            out = append(out, kContinuation);
            column = 0;
        }
        out = append(out, text);
        flat = append(flat, text);
        if (in_check(side_to_move) != 0) {
            const char* mark = game_status() == STATUS_MATE ? "#" : "+";
            out = append(out, mark);
            flat = append(flat, mark);
            column += 1;
        }
        out = append(out, " ");
        flat = append(flat, " ");
        column += length + 1;
    }
    while (search_ply > start_ply) unmake_move(position_stack[game_ply - 1].move_played);
    return buffer;
}
