#include <array>
#include <cstdio>

#include "board/board.h"
#include "board/movegen.h"
#include "eval/eval.h"
#include "search/search.h"

namespace {

// Captures by the captured man alone; the cheaper attacker goes first through
// the tie-break of pick_next_move.
constexpr std::array<std::array<int8_t, 13>, 13> mvv_lva = [] {
    constexpr int8_t by_victim[7] = {0, 115, 116, 117, 118, 119, 126};
    std::array<std::array<int8_t, 13>, 13> t{};
    for (int32_t mover = WHITE_PAWN; mover <= BLACK_KING; ++mover)
        for (int32_t victim = WHITE_PAWN; victim <= BLACK_KING; ++victim)
            if (colour_of(mover) != colour_of(victim)) t[mover][victim] = by_victim[kind_of(victim)];
    return t;
}();

enum OrderScore : int32_t {
    SCORE_HASH_MOVE = 10000000,
    SCORE_MATE_KILLER = 9999999,
    SCORE_THREAT_MOVE = 9999999,
    SCORE_THREATENED_TARGET = 9999900,  // minus 100 per rank of the threat, minus the piece
    SCORE_CAPTURE = 9999000,
    SCORE_QUEEN_PROMOTION = 9999000,
    SCORE_LOSING_QUEEN_PROMOTION = 9995000,
    SCORE_PROMOTION = 9994000,
    SCORE_LOSING_PROMOTION = 9993000,
    SCORE_KILLER = 8998000,
    SCORE_KILLER_TWO_BACK = 8997000,
};

// Release 0.4.3 reports a history score past this.
constexpr uint32_t HISTORY_ALARM = 10000000;

bool same_squares(const Move& a, const Move& b) { return a.from == b.from && a.to == b.to; }

bool same_squares(const Move& a, PackedMove b) {
    return a.from == packed_from(b) && a.to == packed_to(b);
}

int32_t quiet_score(const Move& m, int32_t ply) {
    if (same_squares(m, killer[ply])) return SCORE_KILLER;
    if (ply >= 2 && same_squares(m, killer[ply - 2])) return SCORE_KILLER_TWO_BACK;
    const uint32_t h = history[board_to_64[m.from]][board_to_64[m.to]];
    if constexpr (kRelease043) {
        if (h > HISTORY_ALARM) std::printf("!\n");
        return static_cast<int32_t>(h);
    }
    return static_cast<int32_t>(h >> history_shift);
}

int32_t first_pass_score(const Move& m, const PositionRecord& r, int32_t ply) {
    for (int32_t i = 0; i < 3; ++i)
        if (m.to == r.enemy_threat_sq[i]) return SCORE_THREATENED_TARGET - 100 * i - m.piece;
    if (m.captured != EMPTY) return SCORE_CAPTURE + mvv_lva[m.piece][m.captured];
    if (m.promotion != EMPTY) {
        const bool losing = see(m.from, m.to) < 0;
        if (kind_of(m.promotion) == WHITE_QUEEN)
            return losing ? SCORE_LOSING_QUEEN_PROMOTION : SCORE_QUEEN_PROMOTION;
        return losing ? SCORE_LOSING_PROMOTION : SCORE_PROMOTION;
    }
    return quiet_score(m, ply);
}

// A move's place in the picking order as one number: the higher score
// first, on equal scores the cheaper man, then the earlier move. The largest
// number wins, and its low bits name the move.
constexpr int32_t PICK_INDEX_BITS = 9;
static_assert(MOVES_PER_PLY_BOUND <= 1 << PICK_INDEX_BITS);
constexpr int64_t PICK_INDEX_MASK = (int64_t{1} << PICK_INDEX_BITS) - 1;
static_assert(KING_VALUE < 1 << 14);
constexpr int64_t PICK_SCORE_UNIT = int64_t{1} << (PICK_INDEX_BITS + 14);
// Just below the number of every move not yet picked: a move scored
// MOVE_PICKED, or lower, is never picked.
constexpr int64_t PICK_NONE = (MOVE_PICKED + 1) * PICK_SCORE_UNIT - 1;

// The man's share of the number, with room below it for the index.
constexpr std::array<int64_t, 13> pick_man_part = [] {
    std::array<int64_t, 13> t{};
    for (int32_t piece = 0; piece < 13; ++piece)
        t[piece] = (KING_VALUE - piece_value[piece]) * (PICK_INDEX_MASK + 1) + PICK_INDEX_MASK;
    return t;
}();

// The numbers of every list, at the list's place in move_stack. Nothing
// changes a list's scores between its ordering and its last pick, so the
// numbers are made once: those from pick_cursor[ply] on are still to be
// picked, the largest of them kept first.
int64_t pick_key[MOVE_STACK_SIZE];
int32_t pick_cursor[MAX_PLY + 1];

int64_t* keys_of_list(const Move* begin) { return pick_key + (begin - move_stack); }

// Brings the largest key to the front.
void select_first(int64_t* keys, int64_t count) {
    if (count < 2) return;
    int64_t best = keys[0];
    int64_t at = 0;
    for (int64_t i = 1; i < count; ++i) {
        const int64_t key = keys[i];
        const bool larger = key > best;
        at = larger ? i : at;
        best = larger ? key : best;
    }
    keys[at] = keys[0];
    keys[0] = best;
}

template <typename Target>
void raise_first_match(Move* begin, Move* end, const Target& target, int32_t score) {
    for (Move* m = begin; m < end; ++m)
        if (same_squares(*m, target)) {
            m->score = score;
            return;
        }
}

}  // namespace

void order_moves(const TTSlot* slot) {
    const int32_t ply = search_ply;
    Move* const begin = move_list_start[ply];
    Move* const end = move_list_start[ply + 1];
    const PositionRecord& r = position_stack[game_ply];
    for (Move* m = begin; m < end; ++m) m->score = first_pass_score(*m, r, ply);
    if (slot != nullptr && slot->move != 0) raise_first_match(begin, end, slot->move, SCORE_HASH_MOVE);
    if (mate_killer[ply].from != 0) raise_first_match(begin, end, mate_killer[ply], SCORE_MATE_KILLER);
    if (ply >= 2 && position_stack[game_ply - 1].move_played.from == 0 && threat_move[ply - 2] != 0)
        raise_first_match(begin, end, threat_move[ply - 2], SCORE_THREAT_MOVE);
    int64_t* const keys = keys_of_list(begin);
    const int64_t count = end - begin;
    for (int64_t i = 0; i < count; ++i) keys[i] = begin[i].score * PICK_SCORE_UNIT + pick_man_part[begin[i].piece] - i;
    select_first(keys, count);
    pick_cursor[ply] = 0;
}

Move* pick_next_move() {
    const int32_t ply = search_ply;
    Move* const begin = move_list_start[ply];
    const int64_t count = move_list_start[ply + 1] - begin;
    int64_t* const keys = keys_of_list(begin);
    const int64_t next = pick_cursor[ply];
    if (next >= count || keys[next] <= PICK_NONE) return nullptr;
    Move* const picked = begin + (PICK_INDEX_MASK - (keys[next] & PICK_INDEX_MASK));
    picked->score = MOVE_PICKED;
    pick_cursor[ply] = static_cast<int32_t>(next + 1);
    select_first(keys + next + 1, count - next - 1);
    return picked;
}

const Move* peek_next_move() {
    const int32_t ply = search_ply;
    Move* const begin = move_list_start[ply];
    const int64_t next = pick_cursor[ply];
    if (next >= move_list_start[ply + 1] - begin) return nullptr;
    const int64_t key = keys_of_list(begin)[next];
    return key > PICK_NONE ? begin + (PICK_INDEX_MASK - (key & PICK_INDEX_MASK)) : nullptr;
}

void update_history_killers(const Move* move, int32_t depth) {
    uint32_t& h = history[board_to_64[move->from]][board_to_64[move->to]];
    h += static_cast<uint32_t>(depth >> 5);
    // Rather than halving every counter, all quiet scores are scaled down together.
    if (h > uint64_t{8000000} << history_shift) ++history_shift;
    killer[search_ply] = *move;
}
