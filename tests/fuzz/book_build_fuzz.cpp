// The book builder: "create-book" reads PGN games, "create-tbook" annotated
// move lines; the input's first byte chooses which (bit 0: annotated lines),
// the rest is the file. With bit 1 the whole build runs: whatever it reads,
// the book written is a whole number of records in key order, and every
// record found along the book's own lines from the start position names a
// legal move. Without it only the reading runs, into a buffer small enough
// to be merged into the temporary file again and again (a whole build first
// clears a buffer of a million entries, which would take most of the time):
// the temporary file stays in order without a repeated entry.
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "board/board.h"
#include "board/fen.h"
#include "board/make.h"
#include "board/movegen.h"
#include "book/book.h"
#include "frontend/game_setup.h"
#include "frontend/init.h"
#include "fuzz_support.h"
#include "settings.h"

namespace {

constexpr const char* INPUT_NAME = "input.txt";
constexpr int32_t SMALL_BUFFER_ENTRIES = 16;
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
        if (book_record_matches(*m, code)) return true;
    return false;
}

// Follows the first record of every position down the book.
void walk_book() {
    set_up_game(START_POSITION_FEN);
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

void read_into_small_buffer(int32_t tournament) {
    book_tournament = tournament;
    book_build_failed = 0;
    book_entry_count = 0;
    book_entries.assign(SMALL_BUFFER_ENTRIES, BookEntry{});
    const char* temporary = tournament ? "tbook.tmp" : "book.tmp";
    std::FILE* created = std::fopen(temporary, "wb");
    std::FILE* input = std::fopen(INPUT_NAME, "r");
    if (created == nullptr || std::fclose(created) != 0 || input == nullptr) fuzz_fail("cannot start a book build");
    if (tournament)
        while (!book_build_failed && skip_to_move_number(input)) read_tbook_line(input);
    else
        while (!book_build_failed && read_pgn_result(input)) read_pgn_game(input);
    std::fclose(input);
    flush_book_entries();
    if (book_build_failed) fuzz_fail("a book build cannot write its temporary file");

    std::FILE* saved = std::fopen(temporary, "rb");
    if (saved == nullptr) fuzz_fail("a book build loses its temporary file");
    BookEntry previous{};
    bool first = true;
    for (;;) {
        BookEntry entry{};
        uint32_t weight = 0;
        if (!read_record_bytes(saved, &entry.key_lo, 4)) break;
        if (!read_record_bytes(saved, &entry.key_hi, 4) || !read_record_bytes(saved, &entry.move, 4) ||
            !read_record_bytes(saved, &weight, 4))
            fuzz_fail("a temporary book file is no whole number of entries");
        if (!first && !compare_book_entries(previous, entry)) fuzz_fail("a temporary book file out of order");
        previous = entry;
        first = false;
    }
    std::fclose(saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return -1;
    restart_engine_state(FUZZ_TABLE_MB);
    remove_book_files();
    const int32_t tournament = data[0] & 1;
    write_file(INPUT_NAME, data + 1, size - 1);
    if ((data[0] & 2) == 0) {
        read_into_small_buffer(tournament);
        return 0;
    }
    create_book(INPUT_NAME, tournament);
    check_file_order(BOOK_FILE_NAME, BOOK_RECORD_SIZE);
    check_file_order(TBOOK_FILE_NAME, TBOOK_RECORD_SIZE);
    if constexpr (!kRelease043) use_tbook = tournament;
    open_books();
    walk_book();
    close_books();
    return 0;
}
