// The book builder: "create-book" reads PGN games, "create-tbook" annotated
// move lines; the input's first byte chooses which (bit 0: annotated lines),
// the rest is the file. Whatever it reads, the book written is a whole
// number of records in key order, and every record found along the book's
// own lines from the start position names a legal move.
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "board/board.h"
#include "book/book.h"
#include "frontend/settings.h"
#include "fuzz_support.h"

namespace {

constexpr const char* INPUT_NAME = "input.txt";
constexpr int32_t BOOK_WALK_PLIES = BOOK_MAX_PLIES;

void remove_book_files() {
    for (const char* name : {BOOK_FILE_NAME, TBOOK_FILE_NAME, "book.tmp", "tbook.tmp", "book.tmp.tmp", "tbook.tmp.tmp"})
        std::remove(name);
}

void check_file_order(const char* name, int32_t record_size) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return;
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || status.st_size % record_size != 0)
        fuzz_fail("a built book is no whole number of records");
    uint32_t previous = 0;
    for (int64_t at = 0; at < status.st_size; at += record_size) {
        uint32_t key = 0;
        uint32_t field = 0;
        if (!read_record_bytes(file, &key, 4) || !read_record_bytes(file, &field, 4) ||
            (record_size == TBOOK_RECORD_SIZE && !read_record_bytes(file, &field, 4)))
            fuzz_fail("a built book cannot be read back");
        if (key < previous) fuzz_fail("a built book is not in key order");
        previous = key;
    }
    std::fclose(file);
}

bool names_legal_move(uint32_t code) {
    for (const Move* m = move_list_start[0]; m != move_list_start[1]; ++m)
        if (m->from == book_code_square(code, 0) && m->to == book_code_square(code, BOOK_TO_SHIFT)) return true;
    return false;
}

// Follows the first record of every position down the book.
void walk_book() {
    set_position_from_fen(START_POSITION_FEN);
    for (int32_t ply = 0; ply < BOOK_WALK_PLIES; ++ply) {
        uint32_t codes[BOOK_SEARCH_MOVES];
        int32_t weights[BOOK_SEARCH_MOVES];
        const int32_t count = probe_book(codes, weights, BOOK_SEARCH_MOVES);
        const int32_t n = count < 0 ? -count : count;
        if (n == 0) return;
        generate_legal_moves();
        for (int32_t i = 0; i < n; ++i)
            if (!names_legal_move(codes[i])) fuzz_fail("a built book holds a move that is not legal");
        Move move{};
        if (choose_book_move(&move, codes, weights, count) == 0) fuzz_fail("no book move from a built book");
        make_move(move);
        search_ply = 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return -1;
    restart_engine_state();
    remove_book_files();
    const int32_t tournament = data[0] & 1;
    write_file(INPUT_NAME, data + 1, size - 1);
    create_book(INPUT_NAME, tournament);
    check_file_order(BOOK_FILE_NAME, BOOK_RECORD_SIZE);
    check_file_order(TBOOK_FILE_NAME, TBOOK_RECORD_SIZE);
    if constexpr (!kRelease043) use_tbook = tournament;
    open_books();
    walk_book();
    close_books();
    return 0;
}
