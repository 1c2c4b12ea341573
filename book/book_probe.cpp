#include <sys/stat.h>

#include "board/board.h"
#include "book/book.h"
#include "platform/files.h"
#include "settings.h"

namespace {

struct BookFile {
    std::FILE*& file;
    int32_t& available;
    int64_t& size;
    uint32_t& first_key;
    uint32_t& last_key;
    int32_t record_size;
};

BookFile normal_book() {
    return {book_file, book_available, book_size, book_first_key, book_last_key, BOOK_RECORD_SIZE};
}

BookFile tournament_book() {
    return {tbook_file, tbook_available, tbook_size, tbook_first_key, tbook_last_key, TBOOK_RECORD_SIZE};
}

bool read_field_at(std::FILE* file, int64_t offset, uint32_t* value) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && read_record_bytes(file, value, 4);
}

bool read_key(const BookFile& book, int64_t record, uint32_t* key) {
    return read_field_at(book.file, record * book.record_size, key);
}

void close_book(const BookFile& book) {
    if (book.available) std::fclose(book.file);
    book.file = nullptr;
    book.available = 0;
}

// A file that is empty or whose size is not a whole number of records is no
// book, nor is anything that is not a regular file: it stays unavailable,
// like a missing one.
void open_book(const BookFile& book, const char* name) {
    std::FILE* file = nullptr;
    if (open_regular_file(name, &file) != FILE_OPENED) return;
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || status.st_size < book.record_size ||
        status.st_size % book.record_size != 0) {
        std::fclose(file);
        return;
    }
    uint32_t first = 0;
    uint32_t last = 0;
    if (!read_field_at(file, 0, &first) || !read_field_at(file, status.st_size - book.record_size, &last)) {
        std::fclose(file);
        return;
    }
    book.file = file;
    book.size = status.st_size;
    book.first_key = first;
    book.last_key = last;
    book.available = 1;
}

// Finds the record of `key` by halving the range between two records whose
// keys lie below and above it; any record of the key will do, the caller
// walks back to the first.
int64_t find_key(const BookFile& book, uint32_t key, int64_t* below) {
    const int64_t count = book.size / book.record_size;
    *below = 0;
    if (key == book.first_key) return 0;
    if (key == book.last_key) return count - 1;
    int64_t lo = 0;
    int64_t hi = count - 1;
    for (;;) {
        int64_t mid = (lo + hi) / 2;
        if (mid == lo) mid = lo + 1;
        if (mid == hi) mid = hi - 1;
        if (mid == lo) return -1;
        uint32_t mid_key = 0;
        if (!read_key(book, mid, &mid_key)) return -1;
        if (mid_key == key) {
            *below = lo;
            return mid;
        }
        if (mid_key < key)
            lo = mid;
        else
            hi = mid;
    }
}

// The first record of the run that holds `found`. The run is found by
// halving between a record known to have another key and `found`, so a
// huge run (only a damaged file has one) costs no more than a search.
int64_t first_of_run(const BookFile& book, uint32_t key, int64_t below, int64_t found) {
    if (found == 0) return 0;
    uint32_t below_key = 0;
    if (!read_key(book, below, &below_key)) return -1;
    if (below_key == key) return below;
    int64_t lo = below;
    int64_t hi = found;
    while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        uint32_t mid_key = 0;
        if (!read_key(book, mid, &mid_key)) return -1;
        if (mid_key == key)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

// The records of `key` in file order, at most `capacity` of them (the first
// ones of a longer run); 0 when there is none or the file cannot be read.
int32_t search_book(const BookFile& book, uint32_t key, uint32_t* moves, int32_t* weights, int32_t capacity) {
    if (key < book.first_key || key > book.last_key) return 0;
    int64_t below = 0;
    const int64_t found = find_key(book, key, &below);
    if (found < 0) return 0;
    const int64_t first = first_of_run(book, key, below, found);
    if (first < 0) return 0;
    const int64_t count = book.size / book.record_size;
    if (fseeko(book.file, static_cast<off_t>(first * book.record_size), SEEK_SET) != 0) return 0;
    int32_t n = 0;
    for (int64_t record = first; record < count && n < capacity; ++record) {
        uint32_t record_key = 0;
        uint32_t code = 0;
        if (!read_record_bytes(book.file, &record_key, 4) || record_key != key ||
            !read_record_bytes(book.file, &code, 4))
            break;
        if (book.record_size == TBOOK_RECORD_SIZE) {
            uint32_t weight = 0;
            if (!read_record_bytes(book.file, &weight, 4)) break;
            weights[n] = static_cast<int32_t>(weight);
        }
        moves[n++] = code;
    }
    return n;
}

}  // namespace

// Opening again (after a build, say) first closes what an earlier call opened.
void open_books() {
    close_books();
    open_book(normal_book(), BOOK_FILE_NAME);
    open_book(tournament_book(), TBOOK_FILE_NAME);
}

void close_books() {
    close_book(normal_book());
    close_book(tournament_book());
}

int32_t probe_book(uint32_t* moves, int32_t* weights, int32_t capacity) {
    const uint32_t key = book_key(current_record().hash_key);
    // Release 0.4.3 has no setting for it: its tournament book always comes first.
    const bool tournament_first = kRelease043 || use_tbook != 0;
    if (tournament_first && tbook_available) {
        const int32_t n = search_book(tournament_book(), key, moves, weights, capacity);
        if (n > 0) return -n;
    }
    if (book_available) return search_book(normal_book(), key, moves, weights, capacity);
    return 0;
}
