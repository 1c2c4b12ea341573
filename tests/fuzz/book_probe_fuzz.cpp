// The opening books book.bin and tbook.bin as the engine opens and probes
// them: the input's first byte chooses the file (bit 0: tbook.bin) and
// whether the tournament book is probed first (bit 1); the rest is the file.
// The engine plays book moves from the start position as long as the book
// has them, lists them ("bk") and looks up every position one move deep;
// every move it takes from the book is legal.
#include <cstdio>

#include "board/board.h"
#include "board/make.h"
#include "board/movegen.h"
#include "book/book.h"
#include "frontend/init.h"
#include "fuzz_support.h"
#include "search/control.h"
#include "search/think.h"
#include "settings.h"

namespace {

constexpr int32_t BOOK_WALK_PLIES = 16;

void probe_children() {
    generate_legal_moves();
    const std::vector<Move> moves(move_list_start[0], move_list_start[1]);
    for (const Move& m : moves) {
        make_move(m);
        search_ply = 0;
        uint32_t codes[BOOK_SEARCH_MOVES];
        int32_t weights[BOOK_SEARCH_MOVES];
        const int32_t count = probe_book(codes, weights, BOOK_SEARCH_MOVES);
        if (count > BOOK_SEARCH_MOVES || count < -BOOK_SEARCH_MOVES) fuzz_fail("a probe returns more records than room");
        unmake_move(m);
        search_ply = 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return -1;
    restart_engine_state(FUZZ_TABLE_MB);
    const bool tournament = (data[0] & 1) != 0;
    std::remove(BOOK_FILE_NAME);
    std::remove(TBOOK_FILE_NAME);
    write_file(tournament ? TBOOK_FILE_NAME : BOOK_FILE_NAME, data + 1, size - 1);
    if constexpr (!kRelease043) use_tbook = (data[0] & 2) != 0 ? 1 : 0;
    open_books();
    probe_children();
    post_mode = 1;
    for (int32_t ply = 0; ply < BOOK_WALK_PLIES && book_miss_count == 0; ++ply) {
        print_book_moves();
        check_search(1, true);
        if (pv_length == 0) break;
        make_move(pv[0]);
        search_ply = 0;
        check_position();
    }
    close_books();
    return 0;
}
