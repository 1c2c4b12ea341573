#include <cstdlib>

#include "board/board.h"
#include "board/keys.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "book/book.h"

namespace {

// Release 0.4.3 draws its book choices from the standard library's
// generator, which start-up and every new game seed from the clock.
uint32_t book_random() {
    if constexpr (kRelease043)
        return static_cast<uint32_t>(std::rand());
    else
        return random32();
}

const Move* legal_begin() { return move_list_start[search_ply]; }
const Move* legal_end() { return move_list_start[search_ply + 1]; }

const Move* first_match(uint32_t code) {
    for (const Move* m = legal_begin(); m != legal_end(); ++m)
        if (book_record_matches(*m, code)) return m;
    return nullptr;
}

// A coin flip for every legal move that a record names, down the stored
// order; the last record takes what the flips leave.
int32_t choose_by_coin_flips(Move* move, const uint32_t* moves, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        for (const Move* m = legal_begin(); m != legal_end(); ++m)
            if (book_record_matches(*m, moves[i]) && (book_random() & 1) != 0) {
                *move = *m;
                return 1;
            }
    if (n == 0) return 0;
    const Move* last = first_match(moves[n - 1]);
    if (last == nullptr) return 0;
    *move = *last;
    return 1;
}

int32_t choose_by_weights(Move* move, const uint32_t* moves, const int32_t* weights, int32_t n) {
    // Unsigned sums wrap instead of overflowing on a damaged file; a total
    // of 2^32 - 1 would make the range 0, where the draw itself is in range.
    uint32_t total = 0;
    for (int32_t i = 0; i < n; ++i) total += static_cast<uint32_t>(weights[i]);
    const uint32_t range = total + 1;
    const uint32_t draw = book_random();
    const uint32_t r = range == 0 ? draw : draw % range;
    uint32_t running = 0;
    for (int32_t i = 0; i < n; ++i) {
        running += static_cast<uint32_t>(weights[i]);
        if (static_cast<int32_t>(running) < static_cast<int32_t>(r)) continue;
        if (const Move* m = first_match(moves[i])) {
            *move = *m;
            return 1;
        }
    }
    return choose_by_coin_flips(move, moves, n);
}

void print_book_square(uint32_t code, int32_t shift) {
    const int32_t square = book_code_square(code, shift);
    char name[3];
    std::fputs(square != 0 ? square_name(square, name) : "??", stdout);
}

}  // namespace

// A promotion record written before the piece was stored holds none; such a
// record came from a queen's promotion far more often than not.
bool book_record_matches(const Move& move, uint32_t code) {
    if (move.from != book_code_square(code, 0) || move.to != book_code_square(code, BOOK_TO_SHIFT)) return false;
    if (move.promotion == EMPTY) return true;
    const int32_t named = book_code_promotion(code);
    if (named != EMPTY) return move.promotion == named;
    return kind_of(move.promotion) == QUEEN;
}

int32_t choose_book_move(Move* move, const uint32_t* moves, const int32_t* weights, int32_t count) {
    generate_legal_moves();
    if (count < 0) return choose_by_weights(move, moves, weights, -count);
    return choose_by_coin_flips(move, moves, count);
}

void print_book_move(uint32_t code) {
    print_book_square(code, 0);
    print_book_square(code, BOOK_TO_SHIFT);
}

void print_book_moves() {
    uint32_t moves[BOOK_LIST_MOVES];
    int32_t weights[BOOK_LIST_MOVES];
    const int32_t count = probe_book(moves, weights, BOOK_LIST_MOVES);
    const int32_t n = count < 0 ? -count : count;
    for (int32_t i = 0; i < n; ++i) {
        print_book_move(moves[i]);
        if (count < 0 && weights[i] == annotation_weights[1]) std::fputs("!", stdout);
        if (count < 0 && weights[i] == annotation_weights[0]) std::fputs("!!", stdout);
        std::fputs(" ", stdout);
    }
    std::fputs("\n", stdout);
}
