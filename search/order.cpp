#include "search/order.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "board/board.h"
#include "board/movegen.h"
#include "board/piece_values.h"
#include "eval/eval.h"
#include "search/search.h"
#include "search/tt.h"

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

// A move's origin and destination as one number, 0 for no move.
uint32_t squares_of(const Move& m) { return m.from | uint32_t{m.to} << 8; }

// What the scores of one list read besides the move: the destinations of
// the threatened men, by rank plus one, and the killers' squares.
struct OrderContext {
    uint8_t* threat_rank;
    uint32_t killer;
    uint32_t killer_two_back;
};

// By square: 1 + the rank of the threatened man standing there, 0 for none.
// Entries are set for one list and cleared after it.
uint8_t threat_rank_at[256];

int32_t quiet_score(const Move& m, const OrderContext& c) {
    const uint32_t squares = squares_of(m);
    if (squares == c.killer) return SCORE_KILLER;
    if (squares == c.killer_two_back) return SCORE_KILLER_TWO_BACK;
    const uint32_t h = history[board_to_64[m.from]][board_to_64[m.to]];
    if constexpr (kRelease043) {
        if (h > HISTORY_ALARM) std::printf("!\n");
        return static_cast<int32_t>(h);
    }
    return static_cast<int32_t>(h >> history_shift);
}

int32_t first_pass_score(const Move& m, const OrderContext& c) {
    if (const int32_t rank = c.threat_rank[m.to]; rank != 0)
        return SCORE_THREATENED_TARGET - 100 * (rank - 1) - m.piece;
    if (m.captured != EMPTY) return SCORE_CAPTURE + mvv_lva[m.piece][m.captured];
    if (m.promotion != EMPTY) {
        const bool losing = see(m.from, m.to) < 0;
        if (kind_of(m.promotion) == QUEEN)
            return losing ? SCORE_LOSING_QUEEN_PROMOTION : SCORE_QUEEN_PROMOTION;
        return losing ? SCORE_LOSING_PROMOTION : SCORE_PROMOTION;
    }
    return quiet_score(m, c);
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

// The numbers of every list, at the list's place in move_stack, each at
// its move's place. Nothing changes a list's scores between its ordering
// and its last pick, so the numbers are made once; a picked move's number
// becomes PICK_TAKEN. The largest number left is found by one pass over
// the list, which has no chain of moves from place to place and so runs
// several numbers at a time; it is kept until the pick that takes it.
int64_t pick_key[MOVE_STACK_SIZE];
constexpr int64_t PICK_TAKEN = INT64_MIN;
static_assert(PICK_TAKEN <= PICK_NONE);
constexpr int64_t PICK_UNKNOWN = INT64_MIN + 1;
int64_t pick_next[MAX_PLY + 1];

int64_t* keys_of_list(const Move* begin) { return pick_key + (begin - move_stack); }

int64_t largest_key(const int64_t* keys, int64_t count) {
    int64_t best = PICK_TAKEN;
    for (int64_t i = 0; i < count; ++i) best = std::max(best, keys[i]);
    return best;
}

// The number of the next move to pick at this ply, PICK_NONE or lower when
// none is left.
int64_t next_key(int32_t ply, const Move* begin) {
    if (pick_next[ply] == PICK_UNKNOWN)
        pick_next[ply] = largest_key(keys_of_list(begin), move_list_start[ply + 1] - begin);
    return pick_next[ply];
}

Move* move_of_key(Move* begin, int64_t key) { return begin + (PICK_INDEX_MASK - (key & PICK_INDEX_MASK)); }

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
    for (int32_t i = 2; i >= 0; --i) threat_rank_at[r.enemy_threat_sq[i]] = static_cast<uint8_t>(i + 1);
    const OrderContext c{threat_rank_at, squares_of(killer[ply]), ply >= 2 ? squares_of(killer[ply - 2]) : 0};
    for (Move* m = begin; m < end; ++m) m->score = first_pass_score(*m, c);
    for (int32_t i = 0; i < 3; ++i) threat_rank_at[r.enemy_threat_sq[i]] = 0;
    if (slot != nullptr && slot->move != 0) raise_first_match(begin, end, slot->move, SCORE_HASH_MOVE);
    if (mate_killer[ply].from != 0) raise_first_match(begin, end, mate_killer[ply], SCORE_MATE_KILLER);
    if (ply >= 2 && position_stack[game_ply - 1].move_played.from == 0 && threat_move[ply - 2] != 0)
        raise_first_match(begin, end, threat_move[ply - 2], SCORE_THREAT_MOVE);
    int64_t* const keys = keys_of_list(begin);
    const int64_t count = end - begin;
    for (int64_t i = 0; i < count; ++i) keys[i] = begin[i].score * PICK_SCORE_UNIT + pick_man_part[begin[i].piece] - i;
    pick_next[ply] = largest_key(keys, count);
}

Move* pick_next_move() {
    const int32_t ply = search_ply;
    Move* const begin = move_list_start[ply];
    const int64_t key = next_key(ply, begin);
    if (key <= PICK_NONE) return nullptr;
    Move* const picked = move_of_key(begin, key);
    picked->score = MOVE_PICKED;
    keys_of_list(begin)[picked - begin] = PICK_TAKEN;
    pick_next[ply] = PICK_UNKNOWN;
    return picked;
}

const Move* peek_next_move() {
    const int32_t ply = search_ply;
    Move* const begin = move_list_start[ply];
    const int64_t key = next_key(ply, begin);
    return key > PICK_NONE ? move_of_key(begin, key) : nullptr;
}

void update_history_killers(const Move* move, int32_t depth) {
    uint32_t& h = history[board_to_64[move->from]][board_to_64[move->to]];
    h += static_cast<uint32_t>(depth >> 5);
    // Rather than halving every counter, all quiet scores are scaled down together.
    if (h > uint64_t{8000000} << history_shift) ++history_shift;
    killer[search_ply] = *move;
}
