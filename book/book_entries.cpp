// The entries of a book build: the buffer the games fill, and the temporary
// file in key order that every full buffer is merged into.
#include <algorithm>
#include <climits>

#include "board/board.h"
#include "book/book.h"
#include "platform/files.h"

namespace {

void write_entry(std::FILE* file, const BookEntry& entry) {
    write_record_bytes(file, entry.key_lo, 4);
    write_record_bytes(file, entry.key_hi, 4);
    write_record_bytes(file, entry.move, 4);
    write_record_bytes(file, static_cast<uint32_t>(entry.weight), 4);
}

bool same_move(const BookEntry& a, const BookEntry& b) {
    return a.key_lo == b.key_lo && a.key_hi == b.key_hi && a.move == b.move;
}

// The normal book counts results; the sum stops at the largest weight rather
// than wrapping to a negative one. The tournament book keeps the best
// annotation, but a single "?" condemns the move.
int32_t combine_weights(int32_t a, int32_t b) {
    if (book_tournament) return a == 0 || b == 0 ? 0 : std::max(a, b);
    return static_cast<int32_t>(std::clamp(int64_t{a} + b, int64_t{INT32_MIN}, int64_t{INT32_MAX}));
}

int32_t fold_equal_entries() {
    int32_t kept = 0;
    for (int32_t i = 0; i < book_entry_count; ++i) {
        if (kept > 0 && same_move(book_entries[kept - 1], book_entries[i]))
            book_entries[kept - 1].weight = combine_weights(book_entries[kept - 1].weight, book_entries[i].weight);
        else
            book_entries[kept++] = book_entries[i];
    }
    return kept;
}

// Only a complete and closed merge file replaces the temporary file, so a
// failed write or read loses nothing that earlier flushes saved. The file's
// entries end with its last whole one.
bool merge_into_temporary(int32_t count) {
    std::FILE* saved = nullptr;
    const FileOpening opening = open_book_temporary(&saved);
    if (opening != FILE_OPENED && opening != FILE_MISSING) return false;
    std::FILE* merged = create_file_afresh(book_merge_partner_name());
    if (merged == nullptr) {
        if (saved != nullptr) std::fclose(saved);
        return false;
    }
    BookEntry file_entry{};
    bool have_file_entry = saved != nullptr && read_book_entry(saved, &file_entry);
    int32_t i = 0;
    while (i < count || have_file_entry) {
        if (have_file_entry && (i == count || compare_book_entries(file_entry, book_entries[i]))) {
            write_entry(merged, file_entry);
            have_file_entry = read_book_entry(saved, &file_entry);
        } else if (have_file_entry && same_move(file_entry, book_entries[i])) {
            BookEntry entry = book_entries[i++];
            entry.weight = combine_weights(file_entry.weight, entry.weight);
            write_entry(merged, entry);
            have_file_entry = read_book_entry(saved, &file_entry);
        } else {
            write_entry(merged, book_entries[i++]);
        }
    }
    const bool read_whole = saved == nullptr || std::ferror(saved) == 0;
    if (saved != nullptr) std::fclose(saved);
    const bool written = std::ferror(merged) == 0;
    if (std::fclose(merged) != 0 || !written || !read_whole ||
        std::rename(book_merge_partner_name(), book_temporary_name()) != 0) {
        std::remove(book_merge_partner_name());
        return false;
    }
    return true;
}

}  // namespace

const char* book_temporary_name() { return book_tournament ? "tbook.tmp" : "book.tmp"; }
const char* book_merge_partner_name() { return book_tournament ? "tbook.tmp.tmp" : "book.tmp.tmp"; }

FileOpening open_book_temporary(std::FILE** file) {
    return open_regular_file(book_temporary_name(), file, LINKS_REFUSED);
}

bool read_book_entry(std::FILE* file, BookEntry* entry) {
    uint32_t weight = 0;
    if (!read_record_bytes(file, &entry->key_lo, 4) || !read_record_bytes(file, &entry->key_hi, 4) ||
        !read_record_bytes(file, &entry->move, 4) || !read_record_bytes(file, &weight, 4))
        return false;
    entry->weight = static_cast<int32_t>(weight);
    return true;
}

bool compare_book_entries(const BookEntry& a, const BookEntry& b) {
    if (a.key_hi != b.key_hi) return a.key_hi < b.key_hi;
    if (a.key_lo != b.key_lo) return a.key_lo < b.key_lo;
    return static_cast<int32_t>(a.move) < static_cast<int32_t>(b.move);
}

void flush_book_entries() {
    std::printf("Writing to disk ...\n");
    if (book_entry_count == 0) return;
    std::sort(book_entries.begin(), book_entries.begin() + book_entry_count, compare_book_entries);
    if (!merge_into_temporary(fold_equal_entries())) book_build_failed = 1;
    book_entry_count = 0;
}

void add_book_entry(int32_t weight) {
    const PositionRecord& before = position_stack[game_ply - 1];
    BookEntry& entry = book_entries[book_entry_count++];
    entry.key_lo = static_cast<uint32_t>(before.hash_key);
    entry.key_hi = book_key(before.hash_key);
    entry.move = pack_book_move(before.move_played);
    entry.weight = weight;
    ++book_position_count;
    if (book_entry_count >= static_cast<int32_t>(book_entries.size())) flush_book_entries();
}
