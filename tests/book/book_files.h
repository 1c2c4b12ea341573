// Shared by the book tests: a fresh working directory for every test (the
// book files live in the working directory, and tests run side by side),
// and small book, game and temporary files written by the tests themselves.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "board/board.h"
#include "book/book.h"
#include "settings.h"
#include "support/files.h"

struct TestRecord {
    uint32_t key;
    uint32_t code;
    int32_t weight;
};

inline void append_le(std::string& bytes, uint32_t value) {
    for (int32_t i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline uint32_t le_at(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    for (int32_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return v;
}

inline void write_file(const char* name, const std::string& bytes) {
    EXPECT_TRUE(write_whole_file(name, bytes)) << name;
}

inline std::string read_file(const char* name) {
    std::string bytes;
    std::FILE* f = std::fopen(name, "rb");
    if (f == nullptr) return bytes;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) bytes.push_back(static_cast<char>(c));
    std::fclose(f);
    return bytes;
}

inline bool file_present(const char* name) { return std::filesystem::exists(name); }

// book.bin without weights, tbook.bin with them.
inline std::string book_bytes(const std::vector<TestRecord>& records, bool tournament) {
    std::string bytes;
    for (const TestRecord& r : records) {
        append_le(bytes, r.key);
        append_le(bytes, r.code);
        if (tournament) append_le(bytes, static_cast<uint32_t>(r.weight));
    }
    return bytes;
}

inline std::vector<TestRecord> read_book_records(const char* name, bool tournament) {
    const std::string bytes = read_file(name);
    const size_t size = tournament ? TBOOK_RECORD_SIZE : BOOK_RECORD_SIZE;
    std::vector<TestRecord> records;
    for (size_t at = 0; at + size <= bytes.size(); at += size)
        records.push_back({le_at(bytes, at), le_at(bytes, at + 4),
                           tournament ? static_cast<int32_t>(le_at(bytes, at + 8)) : 0});
    return records;
}

inline std::vector<BookEntry> read_temporary_entries(const char* name) {
    const std::string bytes = read_file(name);
    std::vector<BookEntry> entries;
    for (size_t at = 0; at + BOOK_ENTRY_SIZE <= bytes.size(); at += BOOK_ENTRY_SIZE)
        entries.push_back({le_at(bytes, at), le_at(bytes, at + 4), le_at(bytes, at + 8),
                           static_cast<int32_t>(le_at(bytes, at + 12))});
    return entries;
}

inline uint32_t start_key() { return 0x2B9324E1; }

// The code of a move of the current position given by its squares.
inline uint32_t code_of(int32_t from, int32_t to, int32_t promotion = EMPTY) {
    Move m{};
    m.from = static_cast<uint8_t>(from);
    m.to = static_cast<uint8_t>(to);
    m.piece = board[from];
    m.promotion = static_cast<uint8_t>(promotion);
    return pack_book_move(m);
}

// Every test runs in a directory of its own, with no book open and the
// settings of a fresh start.
class BookTest : public testing::Test {
protected:
    void SetUp() override {
        original_ = std::filesystem::current_path();
        char pattern[] = "/tmp/veltrun-book-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        std::filesystem::current_path(directory_);
        close_books();
        use_tbook = 0;
        book_entries.clear();
        book_entry_count = 0;
        book_build_failed = 0;
    }

    void TearDown() override {
        close_books();
        book_entries.clear();
        book_entries.shrink_to_fit();
        std::filesystem::current_path(original_);
        std::filesystem::remove_all(directory_);
    }

    std::filesystem::path original_;
    std::filesystem::path directory_;
};
