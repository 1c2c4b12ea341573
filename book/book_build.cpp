#include <algorithm>
#include <cinttypes>
#include <climits>
#include <string>
#include <sys/stat.h>

#include "book/book.h"
#include "platform/files.h"

namespace {

const char* result_name() { return book_tournament ? TBOOK_FILE_NAME : BOOK_FILE_NAME; }

// Asked without opening the file, which might be a FIFO.
bool file_exists(const char* name) {
    struct stat status {};
    return stat(name, &status) == 0;
}

bool same_position(const BookEntry& a, const BookEntry& b) { return a.key_lo == b.key_lo && a.key_hi == b.key_hi; }

// Returns the number of records written.
int64_t write_position(std::FILE* result, int32_t count) {
    std::stable_sort(book_entries.begin(), book_entries.begin() + count, compare_book_weights);
    int32_t i = 0;
    for (; i < count && book_entries[i].weight >= book_min_weight(); ++i) {
        write_record_bytes(result, book_entries[i].key_hi, 4);
        write_record_bytes(result, book_entries[i].move, 4);
        if (book_tournament) write_record_bytes(result, static_cast<uint32_t>(book_entries[i].weight), 4);
    }
    return i;
}

// The temporary file is in key order, so its positions come as runs. A run
// that fills the buffer (only a damaged file has one) is written in parts.
// Returns the number of records written.
int64_t write_book(std::FILE* saved, std::FILE* result) {
    BookEntry entry{};
    if (!read_book_entry(saved, &entry)) return 0;
    const int32_t capacity = static_cast<int32_t>(book_entries.size());
    int64_t records = 0;
    int32_t count = 0;
    book_entries[count++] = entry;
    while (read_book_entry(saved, &entry)) {
        if (!same_position(book_entries[0], entry) || count == capacity) {
            records += write_position(result, count);
            count = 0;
        }
        book_entries[count++] = entry;
    }
    return records + write_position(result, count);
}

void remove_temporary_files() {
    std::remove("book.tmp");
    std::remove("tbook.tmp");
}

// Says so when a book file of an earlier build stays in force.
void report_book_kept() {
    if (file_exists(result_name())) std::printf("%s left as it was\n", result_name());
}

void read_input(std::FILE* input) {
    int64_t count = 0;
    if (book_tournament) {
        while (!book_build_failed && skip_to_move_number(input))
            for (int32_t lines = read_tbook_line(input); lines > 0; --lines)
                if (++count % 100 == 0) std::printf("%" PRId64 " lines processed\n", count);
    } else {
        while (!book_build_failed && read_pgn_result(input)) {
            ++count;
            read_pgn_game(input);
            if (count % 100 == 0) std::printf("%" PRId64 " games processed\n", count);
        }
    }
}

// Reads the games into a temporary file started afresh, whatever an earlier
// build left there; false when the build cannot go on.
bool collect_entries(const std::string& input_name) {
    book_entry_count = 0;
    book_position_count = 0;
    book_set_up_games = 0;
    std::FILE* input = std::fopen(input_name.c_str(), "r");
    if (input == nullptr) {
        std::printf("Unable to open %s\n", input_name.c_str());
        return false;
    }
    std::FILE* created = create_file_afresh(book_temporary_name());
    if (created == nullptr || std::fclose(created) != 0) {
        std::printf("Unable to create %s\n", book_temporary_name());
        report_book_kept();
        std::fclose(input);
        return false;
    }
    read_input(input);
    const bool read_whole = std::ferror(input) == 0;
    std::fclose(input);
    if (!read_whole) {
        std::printf("Unable to read %s\n", input_name.c_str());
        report_book_kept();
        std::remove(book_temporary_name());
        return false;
    }
    if (book_set_up_games > 0)
        std::printf("%" PRId64 " game%s left out for starting from a set-up position\n", book_set_up_games,
                    book_set_up_games == 1 ? "" : "s");
    std::printf("%" PRId64 " positions\n", book_position_count);
    flush_book_entries();
    if (book_build_failed) {
        std::printf("Unable to write %s\n", book_temporary_name());
        report_book_kept();
        std::remove(book_temporary_name());
        return false;
    }
    return true;
}

}  // namespace

// The book is written beside the old one under the merge partner's name,
// made afresh since no merge needs it any more, and takes the old one's
// place by a rename, which follows no link there, only when it is whole and
// holds a move. An empty book is left nowhere: at the next start it would be
// no book anyway, and it would stand for a build that made one.
bool write_book_from_temporary() {
    std::printf("Writing book file ...\n");
    std::FILE* saved = nullptr;
    open_book_temporary(&saved);
    std::FILE* result = saved != nullptr ? create_file_afresh(book_merge_partner_name()) : nullptr;
    if (result == nullptr) {
        std::printf("Unable to create %s\n", result_name());
        report_book_kept();
        if (saved != nullptr) std::fclose(saved);
        std::remove(book_merge_partner_name());
        return false;
    }
    const int64_t records = write_book(saved, result);
    const bool read_whole = std::ferror(saved) == 0;
    std::fclose(saved);
    const bool written = std::ferror(result) == 0;
    bool made = false;
    if (std::fclose(result) != 0 || !written) {
        std::printf("Unable to write %s\n", result_name());
        report_book_kept();
    } else if (!read_whole) {
        std::printf("Unable to read %s\n", book_temporary_name());
        report_book_kept();
    } else if (records == 0) {
        std::printf("The new book is empty\n");
        report_book_kept();
    } else if (std::rename(book_merge_partner_name(), result_name()) != 0) {
        std::printf("Unable to write %s\n", result_name());
        report_book_kept();
    } else {
        std::printf("%s created!\n", result_name());
        made = true;
    }
    std::remove(book_merge_partner_name());
    return made;
}

int32_t book_min_weight() { return book_tournament ? annotation_weights[2] : 0; }

bool compare_book_weights(const BookEntry& a, const BookEntry& b) { return a.weight > b.weight; }

bool create_book(const char* file_name, int32_t tournament) {
    book_tournament = tournament != 0 ? 1 : 0;
    book_build_failed = 0;
    if (book_tournament) std::printf("Creating tournament book.\n");
    std::string input_name = file_name;
    if (!input_name.empty() && input_name.back() == '\n') input_name.pop_back();
    if (!input_name.empty() && input_name.back() == '\r') input_name.pop_back();

    book_entries.assign(BOOK_ENTRY_CAPACITY, BookEntry{});
    bool made = false;
    if (collect_entries(input_name)) {
        made = write_book_from_temporary();
        remove_temporary_files();
    }
    book_entries.clear();
    book_entries.shrink_to_fit();
    book_entry_count = 0;
    return made;
}
