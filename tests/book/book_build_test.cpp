#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>

#include "board/board.h"
#include "board/fen.h"
#include "board/move_text.h"
#include "support/positions.h"
#include "tests/book/book_files.h"

namespace {

std::string pgn_game(const char* result, const std::string& moves) {
    return std::string("[Event \"t\"]\n[Site \"?\"]\n[Date \"2024.01.01\"]\n[Round \"1\"]\n[White \"a\"]\n"
                       "[Black \"b\"]\n[Result \"") +
           result + "\"]\n\n" + moves + "\n\n";
}

// The key of the position after some SAN moves from the initial position.
uint64_t key_after(const std::vector<const char*>& moves) {
    set_position_from_fen(START_POSITION_FEN);
    for (const char* m : moves) EXPECT_EQ(play_san_move(m), 1) << m;
    return current_record().hash_key;
}

// The code of a SAN move played after some moves from the initial position.
uint32_t code_after(const std::vector<const char*>& moves, const char* san) {
    key_after(moves);
    EXPECT_EQ(play_san_move(san), 1) << san;
    return pack_book_move(position_stack[game_ply - 1].move_played);
}

std::vector<TestRecord> records_of(const std::vector<TestRecord>& records, uint64_t key) {
    std::vector<TestRecord> found;
    for (const TestRecord& r : records)
        if (r.key == book_key(key)) found.push_back(r);
    return found;
}

const BookEntry* find_entry(const std::vector<BookEntry>& entries, uint64_t key, uint32_t code) {
    for (const BookEntry& e : entries)
        if (e.key_lo == static_cast<uint32_t>(key) && e.key_hi == book_key(key) && e.move == code) return &e;
    return nullptr;
}

// Reads games or lines into the temporary file as a build does, through a
// buffer of `capacity` entries, and returns what was printed.
std::string collect(const std::string& text, bool tournament, int32_t capacity) {
    book_tournament = tournament;
    write_file(tournament ? "tbook.tmp" : "book.tmp", "");
    book_entries.assign(capacity, BookEntry{});
    book_entry_count = 0;
    book_position_count = 0;
    write_file("input.txt", text);
    std::FILE* input = std::fopen("input.txt", "r");
    testing::internal::CaptureStdout();
    if (tournament) {
        while (skip_to_move_number(input)) read_tbook_line(input);
    } else {
        while (read_pgn_result(input)) read_pgn_game(input);
    }
    flush_book_entries();
    std::fclose(input);
    return testing::internal::GetCapturedStdout();
}

// What a build printed; *made tells whether it says it made a book.
std::string build(const std::string& text, bool tournament, bool* made = nullptr) {
    write_file("input.txt", text);
    testing::internal::CaptureStdout();
    const bool result = create_book("input.txt\n", tournament);
    if (made != nullptr) *made = result;
    return testing::internal::GetCapturedStdout();
}

using BookBuildTest = BookTest;

TEST_F(BookBuildTest, BuildsAProbeableBookFromGames) {
    const std::string games = pgn_game("1-0", "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0") +
                              pgn_game("1/2-1/2", "1. e4 c5 2. Nf3 d6 1/2-1/2") +
                              pgn_game("0-1", "1. d4 d5 2. c4 e6 0-1");
    EXPECT_EQ(build(games, false), "14 positions\nWriting to disk ...\nWriting book file ...\nbook.bin created!\n");
    EXPECT_FALSE(file_present("book.tmp"));
    EXPECT_FALSE(file_present("book.tmp.tmp"));

    const std::vector<TestRecord> records = read_book_records(BOOK_FILE_NAME, false);
    EXPECT_EQ(read_file(BOOK_FILE_NAME).size(), 13u * BOOK_RECORD_SIZE);
    ASSERT_EQ(records.size(), 13u);
    for (size_t i = 1; i < records.size(); ++i) EXPECT_LE(records[i - 1].key, records[i].key);

    // By weight: 1.e4 won and drew (6 + 3), 1.d4 lost (1); after 1.e4 the
    // drawn c5 (3) before the lost e5 (1).
    const std::vector<TestRecord> start = records_of(records, key_after({}));
    ASSERT_EQ(start.size(), 2u);
    EXPECT_EQ(start[0].code, code_after({}, "e4"));
    EXPECT_EQ(start[1].code, code_after({}, "d4"));
    const std::vector<TestRecord> after_e4 = records_of(records, key_after({"e4"}));
    ASSERT_EQ(after_e4.size(), 2u);
    EXPECT_EQ(after_e4[0].code, code_after({"e4"}, "c5"));
    EXPECT_EQ(after_e4[1].code, code_after({"e4"}, "e5"));

    open_books();
    setup(START_POSITION_FEN);
    uint32_t moves[BOOK_SEARCH_MOVES];
    int32_t weights[BOOK_SEARCH_MOVES];
    ASSERT_EQ(probe_book(moves, weights), 2);
    EXPECT_EQ(moves[0], start[0].code);
    EXPECT_EQ(moves[1], start[1].code);
}

TEST_F(BookBuildTest, WeighsMovesByTheGameResult) {
    struct Case {
        const char* result;
        int32_t white;
        int32_t black;
    };
    const Case cases[] = {{"1-0", 6, 1}, {"0-1", 1, 6}, {"1/2-1/2", 3, 3}, {"*", 1, 1}, {"?", 1, 1}};
    for (const Case& c : cases) {
        book_tournament = 0;
        book_entries.assign(100, BookEntry{});
        book_entry_count = 0;
        const std::string text = pgn_game(c.result, std::string("1. e4 e5 2. Nf3 Nc6 ") + c.result);
        std::FILE* input = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
        ASSERT_EQ(read_pgn_result(input), 1);
        read_pgn_game(input);
        EXPECT_EQ(read_pgn_result(input), 0);
        std::fclose(input);
        ASSERT_EQ(book_entry_count, 4) << c.result;
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(book_entries[i].weight, i % 2 == 0 ? c.white : c.black) << c.result;
        EXPECT_EQ(book_entries[0].key_hi, start_key());
        EXPECT_EQ(book_entries[0].key_lo, 0x0DBE52CDu);
        EXPECT_EQ(book_entries[0].move, 12u | 28u << 7 | 1u << 14);
    }
}

TEST_F(BookBuildTest, SumsTheWeightsOfRepeatedMoves) {
    const std::string games = pgn_game("1-0", "1. e4 e5 1-0") + pgn_game("1-0", "1. e4 c5 1-0") +
                              pgn_game("1/2-1/2", "1. e4 e5 1/2-1/2");
    collect(games, false, 1000);
    const std::vector<BookEntry> entries = read_temporary_entries("book.tmp");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), compare_book_entries));
    EXPECT_EQ(find_entry(entries, key_after({}), code_after({}, "e4"))->weight, 15);
    EXPECT_EQ(find_entry(entries, key_after({"e4"}), code_after({"e4"}, "e5"))->weight, 4);
    EXPECT_EQ(find_entry(entries, key_after({"e4"}), code_after({"e4"}, "c5"))->weight, 1);
}

// A buffer that fills up is merged into the temporary file each time;
// nothing is lost and the result is that of one large buffer.
TEST_F(BookBuildTest, MergesFullBuffersWithoutLosingEntries) {
    std::string games;
    const char* openings[] = {"1. e4 e5 2. Nf3 Nc6 3. Bb5 a6", "1. d4 d5 2. c4 e6 3. Nc3 Nf6",
                              "1. e4 c5 2. Nf3 d6 3. d4 cxd4", "1. c4 e5 2. Nc3 Nf6 3. g3 d5"};
    const char* results[] = {"1-0", "0-1", "1/2-1/2"};
    for (int32_t i = 0; i < 30; ++i) games += pgn_game(results[i % 3], std::string(openings[i % 4]) + " " + results[i % 3]);
    const std::string printed = collect(games, false, 7);
    size_t flushes = 0;
    for (size_t at = printed.find("Writing to disk ..."); at != std::string::npos;
         at = printed.find("Writing to disk ...", at + 1))
        ++flushes;
    EXPECT_EQ(flushes, 180u / 7 + 1);
    const std::string small = read_file("book.tmp");
    collect(games, false, 1000);
    EXPECT_EQ(read_file("book.tmp"), small);
    EXPECT_EQ(small.size(), 23u * BOOK_ENTRY_SIZE);
}

TEST_F(BookBuildTest, ReadsOnlyTheFirst44Plies) {
    std::string moves;
    for (int32_t i = 1; i <= 60; ++i) moves += std::to_string(i) + (i % 2 ? ". Nf3 Nf6 " : ". Ng1 Ng8 ");
    const std::string printed = build(pgn_game("1-0", moves + "1-0"), false);
    EXPECT_EQ(printed.substr(0, printed.find('\n')), "44 positions");
    // Four positions repeat: each move was played 11 times.
    const std::vector<TestRecord> records = read_book_records(BOOK_FILE_NAME, false);
    EXPECT_EQ(records.size(), 4u);
}

TEST_F(BookBuildTest, StoresCastlingLikeAnyMove) {
    build(pgn_game("1-0", "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. O-O Nf6 5. d3 O-O 1-0"), false);
    const std::vector<TestRecord> records = read_book_records(BOOK_FILE_NAME, false);
    const auto white = records_of(records, key_after({"e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5"}));
    ASSERT_EQ(white.size(), 1u);
    EXPECT_EQ(white[0].code, 4u | 6u << 7 | 6u << 14);
    const auto black = records_of(records, key_after({"e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5", "O-O", "Nf6", "d3"}));
    ASSERT_EQ(black.size(), 1u);
    EXPECT_EQ(black[0].code, 60u | 62u << 7 | 12u << 14);
}

TEST_F(BookBuildTest, BuildsTheTournamentBookFromAnnotatedLines) {
    const std::string lines =
        "1. e4! e5 2. Nf3!! Nc6 *\n"
        "1. e4!! c5? *\n"
        "[Event \"x\"] {a comment 1. c4!!}\n"
        "1. d4? d5 *\n"
        "1. c4!? e5 *\n";
    const std::string printed = build(lines, true);
    EXPECT_EQ(printed, "Creating tournament book.\n10 positions\nWriting to disk ...\nWriting book file ...\n"
                       "tbook.bin created!\n");
    const std::vector<TestRecord> records = read_book_records(TBOOK_FILE_NAME, true);
    for (size_t i = 1; i < records.size(); ++i) EXPECT_LE(records[i - 1].key, records[i].key);
    // "!" and "!!" give the larger, 3; "?" and "!?" leave the move out.
    const auto start = records_of(records, key_after({}));
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].code, code_after({}, "e4"));
    EXPECT_EQ(start[0].weight, 3);
    const auto after_e4 = records_of(records, key_after({"e4"}));
    ASSERT_EQ(after_e4.size(), 1u);
    EXPECT_EQ(after_e4[0].code, code_after({"e4"}, "e5"));
    EXPECT_EQ(after_e4[0].weight, 1);
    EXPECT_EQ(records_of(records, key_after({"e4", "e5"}))[0].weight, 3);
    EXPECT_EQ(records_of(records, key_after({"d4"})).size(), 1u);
    EXPECT_EQ(records.size(), 6u);  // e4, e5, Nf3, Nc6, d5 after d4, e5 after c4

    open_books();
    use_tbook = 1;
    setup(START_POSITION_FEN);
    uint32_t moves[BOOK_SEARCH_MOVES];
    int32_t weights[BOOK_SEARCH_MOVES];
    ASSERT_EQ(probe_book(moves, weights), -1);
    EXPECT_EQ(weights[0], 3);
}

TEST_F(BookBuildTest, WeighsAnnotations) {
    const std::pair<const char*, int32_t> cases[] = {
        {"e4", 1}, {"e4!", 2}, {"e4!!", 3}, {"e4!!!", 3}, {"e4?", 0}, {"e4??", 0},
        {"e4!?", 0}, {"e4?!", 1}, {"e4+!", 2}, {"e4!+", 1},
    };
    for (const auto& [token, weight] : cases) {
        book_tournament = 1;
        book_entries.assign(10, BookEntry{});
        book_entry_count = 0;
        set_position_from_fen(START_POSITION_FEN);
        ASSERT_EQ(add_tbook_move(token), 1) << token;
        EXPECT_EQ(book_entries[0].weight, weight) << token;
    }
    set_position_from_fen(START_POSITION_FEN);
    EXPECT_EQ(add_tbook_move("e5"), 0);
    EXPECT_EQ(add_book_move("Ke2"), 0);
    // An empty token is no move, and the SAN reader never sees it.
    testing::internal::CaptureStdout();
    EXPECT_EQ(add_book_move(""), 0);
    EXPECT_EQ(add_tbook_move(""), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(book_entry_count, 1);
}

// A line that breaks off is skipped to its "*": the digits of its other
// moves start no lines of their own.
TEST_F(BookBuildTest, SkipsTheRestOfABrokenLine) {
    const std::string lines =
        "1. e4 e5 2. Qh9 d6 3. d4 Nf6 *\n"
        "1. c4 e5*\n"
        "1. Nf3*\n"
        "1. g3 d5 *\n";
    collect(lines, true, 100);
    const std::vector<BookEntry> entries = read_temporary_entries("tbook.tmp");
    const uint64_t start = key_after({});
    int32_t from_start = 0;
    for (const BookEntry& e : entries) from_start += e.key_hi == book_key(start) && e.key_lo == static_cast<uint32_t>(start);
    EXPECT_EQ(from_start, 4);  // e4, c4, Nf3, g3: no d4 from the broken line
    EXPECT_EQ(find_entry(entries, start, code_after({}, "d4")), nullptr);
    EXPECT_EQ(find_entry(entries, key_after({"c4"}), code_after({"c4"}, "e5")), nullptr);
    EXPECT_NE(find_entry(entries, key_after({"g3"}), code_after({"g3"}, "d5")), nullptr);
    EXPECT_EQ(entries.size(), 6u);
}

// A broken line that has lost its "*" ends where a text line begins with
// the move number 1: the lines after it are read, while the moves of its
// own other text lines start no line from the initial position.
TEST_F(BookBuildTest, ABrokenLineKeepsTheLinesAfterIt) {
    std::string long_line;
    for (int32_t i = 1; i <= 30; ++i) long_line += std::to_string(i) + (i % 2 ? ". Nf3 Nf6 " : ". Ng1 Ng8 ");
    const struct {
        std::string text;
        std::vector<const char*> first_moves;  // the moves read from the initial position
    } cases[] = {
        {"1. e4 Qh9\n1. d4 d5 *\n", {"e4", "d4"}},
        {"1. e4 e5 2. Qh9\n1. d4 d5 *\n", {"e4", "d4"}},
        {"1. e4 e5 2. Qh9 d6 3. d4\n  1.d4 d5 *\n", {"e4", "d4"}},
        {"1. e4 Qh9\r\n1. d4 d5 *\r\n", {"e4", "d4"}},
        {"1. Qh9\n1. d4 d5 *\n", {"d4"}},
        {"1. e4 e5 2. Qh9 d6\n3. Nf3 Nc6\n4. d4 *\n", {"e4"}},
        {"1. e4 Qh9\n11. d4 d5 *\n", {"e4"}},
        {"1. e4 Qh9 {a comment\n1. d4 d5} c5 *\n", {"e4"}},
        {long_line + "\n1. d4 d5 *\n", {"Nf3", "d4"}},
    };
    for (const auto& c : cases) {
        collect(c.text + "1. g3 g6 *\n", true, 1000);
        const std::vector<BookEntry> entries = read_temporary_entries("tbook.tmp");
        std::vector<uint32_t> from_start;
        const uint64_t start = key_after({});
        for (const BookEntry& e : entries)
            if (e.key_hi == book_key(start) && e.key_lo == static_cast<uint32_t>(start)) from_start.push_back(e.move);
        std::vector<uint32_t> expected{code_after({}, "g3")};
        for (const char* m : c.first_moves) expected.push_back(code_after({}, m));
        std::sort(from_start.begin(), from_start.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(from_start, expected) << c.text.substr(0, 60);
        EXPECT_NE(find_entry(entries, key_after({"g3"}), code_after({"g3"}, "g6")), nullptr) << c.text.substr(0, 60);
    }
    // Every line is counted, those read right after a broken one too.
    std::string lines;
    for (int32_t i = 0; i < 100; ++i) lines += i % 2 ? "1. d4 d5 *\n" : "1. e4 Qh9\n";
    EXPECT_EQ(build(lines, true), "Creating tournament book.\n100 lines processed\n150 positions\n"
                                  "Writing to disk ...\nWriting book file ...\ntbook.bin created!\n");
}

// A game whose tags hold no dot must not take the next game's moves: the
// next game's tags end it.
TEST_F(BookBuildTest, KeepsGamesApartWithoutDateTags) {
    const std::string games = "[Result \"1-0\"]\n\n1. e4 e5 1-0\n\n[Result \"0-1\"]\n\n1. d4 d5 0-1\n";
    collect(games, false, 100);
    const std::vector<BookEntry> entries = read_temporary_entries("book.tmp");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(find_entry(entries, key_after({}), code_after({}, "e4"))->weight, 6);
    EXPECT_EQ(find_entry(entries, key_after({}), code_after({}, "d4"))->weight, 1);
    EXPECT_EQ(find_entry(entries, key_after({"d4"}), code_after({"d4"}, "d5"))->weight, 6);
}

// Comments, variations, annotation glyphs, missing results, broken moves,
// long tokens and lines, line ends of every kind: each game gives what it
// can and the next one is read as usual.
TEST_F(BookBuildTest, ReadsAwkwardGames) {
    const std::string long_token(300, 'N');
    const std::string long_line(200000, 'x');
    const char with_nul[] = "[Result \"1-0\"]\n\n1. e4 \0 e5\n\n";
    struct Case {
        std::string text;
        int32_t entries;
        bool next_game_read;
    };
    const Case cases[] = {
        // Braces do not nest: what follows the first "}" is no move.
        {pgn_game("1-0", "1. e4 {best by test} e5 {a {nested} comment} 2. Nf3 1-0"), 2, true},
        {pgn_game("1-0", "1. e4 e5 (1... c5 2. Nf3) 2. Nf3 1-0"), 3, true},
        {pgn_game("1-0", "1. e4 $1 e5 2. Nf3 1-0"), 3, true},
        // No variation holds a "[": an unclosed one ends at the next game's tags.
        {pgn_game("1-0", "1. e4 e5 (1... c5 2. Nf3 {a comment"), 2, false},
        {pgn_game("1-0", "1. e4 e5 (1... c5 2. Nf3"), 2, true},
        {pgn_game("1-0", "1. e4 e5 (1... c5 (1... e6 2. d4) 2. Nf3"), 2, true},
        {pgn_game("1-0", "1. e4 e5 2. Nf3 ; a comment that ends the input"), 3, true},
        {pgn_game("1-0", "1.e4 e5 2.Nf3 Nc6 1-0"), 4, true},
        {pgn_game("1-0", "1. e4 e5 2. Nf3 Nc6 3. Bx9 a6 1-0"), 4, true},
        {pgn_game("1-0", "1. e4 " + long_token + " 2. Nf3 1-0"), 1, true},
        {pgn_game("1-0", long_line), 0, true},
        {"[Result \"1-0\"]\r\n\r\n1. e4 e5\r\n2. Nf3 Nc6 1-0\r\n\r\n", 4, true},
        {"[Event \"no result\"]\n\n1. e4 e5 1-0\n\n", 0, true},
        {"[Result \"1-0\"]\n1. e4 e5 1-0\n", 0, true},
        {"1. e4 e5 2. Nf3 Nc6 1-0\n", 0, true},
        {std::string(with_nul, sizeof with_nul - 1), 1, true},
        {"[Result \"1-0\"]\n\n1. e4 e5 2.", 2, true},
        {"[Result \"1-0\"]\n\n1.", 0, true},
        {"[Result", 0, true},
        // A comment that never closes runs to the end of the input.
        {pgn_game("1-0", "1. e4 e5 {never closed 2. Nf3 Nc6"), 2, false},
    };
    for (const Case& c : cases) {
        const std::string text = c.text + pgn_game("0-1", "1. d4 d5 0-1");
        collect(text, false, 100);
        const std::vector<BookEntry> entries = read_temporary_entries("book.tmp");
        const bool next_read = find_entry(entries, key_after({"d4"}), code_after({"d4"}, "d5")) != nullptr;
        EXPECT_EQ(next_read, c.next_game_read) << c.text.substr(0, 80);
        EXPECT_EQ(static_cast<int32_t>(entries.size()) - (next_read ? 2 : 0), c.entries) << c.text.substr(0, 80);
    }
}

// The entries that the moves give, played from the initial position, in
// the temporary file's order.
std::vector<std::pair<uint64_t, uint32_t>> entries_of_moves(const std::vector<const char*>& moves) {
    std::vector<std::pair<uint64_t, uint32_t>> expected;
    std::vector<const char*> before;
    for (const char* m : moves) {
        expected.emplace_back(key_after(before), code_after(before, m));
        before.push_back(m);
    }
    std::sort(expected.begin(), expected.end());
    return expected;
}

std::vector<std::pair<uint64_t, uint32_t>> entries_read(const std::string& games) {
    collect(games, false, 1000);
    std::vector<std::pair<uint64_t, uint32_t>> read;
    for (const BookEntry& e : read_temporary_entries("book.tmp"))
        read.emplace_back(uint64_t{e.key_hi} << 32 | e.key_lo, e.move);
    std::sort(read.begin(), read.end());
    return read;
}

// What game collections hold besides the moves: glyphs, variations nested
// or not, comments to the line end, "e.p." after a capture, castling with
// zeros for both sides, move numbers of Black's moves and numbers, comments
// and glyphs without a blank before or after them.
TEST_F(BookBuildTest, ReadsMovetextAsCollectionsWriteIt) {
    const struct {
        const char* movetext;
        std::vector<const char*> moves;
    } cases[] = {
        {"1. e4 $1 e5 $2 2. Nf3 $14 Nc6 $146 1-0", {"e4", "e5", "Nf3", "Nc6"}},
        {"1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) d6) 2. Nf3 (2. f4 exf4 (2... d5 3. exd5)) Nc6 1-0",
         {"e4", "e5", "Nf3", "Nc6"}},
        {"1. e4 ; best by test (so they say\ne5 ; 2. d4 {\n2. Nf3 Nc6 1-0", {"e4", "e5", "Nf3", "Nc6"}},
        {"1. e4 (1. d4 {a (comment) in a variation} ; and ) one more\n d5) e5 2. Nf3 1-0", {"e4", "e5", "Nf3"}},
        {"1. e4 Nf6 2. e5 d5 3. exd6 e.p. exd6 4. d4 1-0", {"e4", "Nf6", "e5", "d5", "exd6", "exd6", "d4"}},
        {"1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. 0-0 Nf6 5. d3 0-0 6. c3 1-0",
         {"e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5", "O-O", "Nf6", "d3", "O-O", "c3"}},
        {"1. d4 d5 2. Nc3 Nc6 3. Bf4 Bf5 4. Qd2 Qd7 5. 0-0-0 0-0-0 6. e3 1-0",
         {"d4", "d5", "Nc3", "Nc6", "Bf4", "Bf5", "Qd2", "Qd7", "O-O-O", "O-O-O", "e3"}},
        {"1.e4 {c} 1...e5 2.Nf3 2... Nc6 3 . Bb5 3 ... a6 1-0", {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6"}},
        {"1. e4{c}e5(1... c5)2. Nf3$1 Nc6;x\n3. Bb5 1-0", {"e4", "e5", "Nf3", "Nc6", "Bb5"}},
        {"1. e4 e5 2. Nf3 Nc6 *", {"e4", "e5", "Nf3", "Nc6"}},
        {"1. e4 e5 2. Nf3 Nc6 1/2-1/2", {"e4", "e5", "Nf3", "Nc6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movetext);
        EXPECT_EQ(entries_read(pgn_game("1-0", c.movetext)), entries_of_moves(c.moves));
    }
}

// A game whose tags set up a position of its own is left out, wherever the
// tags stand, and counted; the games around it are read as usual.
TEST_F(BookBuildTest, LeavesOutGamesFromASetUpPosition) {
    const std::string fen = "[FEN \"4k3/8/8/8/8/8/5P2/4K3 w - - 0 1\"]\n";
    const std::string moves = "\n1. f4 Kd7 1-0\n\n";
    const std::string next = pgn_game("0-1", "1. d4 d5 0-1");
    const struct {
        std::string game;
        int64_t left_out;
        std::vector<const char*> moves;  // read from the initial position
    } cases[] = {
        {"[Event \"e\"]\n[Result \"1-0\"]\n[SetUp \"1\"]\n" + fen + moves, 1, {}},
        {"[Event \"e\"]\n[SetUp \"1\"]\n" + fen + "[Result \"1-0\"]\n" + moves, 1, {}},
        {"[Result \"1-0\"] [SetUp \"1\"] " + fen + moves, 1, {}},
        {"[Result \"1-0\"]\n" + fen + moves, 1, {}},
        {"[Result \"1-0\"]\n[SetUp  \"1\"]\n" + moves, 1, {}},
        // SetUp "0" sets up nothing: f4 is a move of the initial position, Kd7 is not.
        {"[Result \"1-0\"]\n[SetUp \"0\"]\n" + moves, 0, {"f4"}},
        // The set-up tags of a game without a result are not the next game's.
        {"[Event \"e\"]\n[SetUp \"1\"]\n" + fen + "\n1. f4 Kd7\n\n", 0, {}},
        // Tags in a comment are no tags of the game.
        {"[Result \"1-0\"]\n\n1. f4 {[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]} e5 1-0\n\n", 0, {"f4", "e5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        book_set_up_games = 0;
        const std::vector<std::pair<uint64_t, uint32_t>> read = entries_read(c.game + next);
        EXPECT_EQ(book_set_up_games, c.left_out);
        std::vector<std::pair<uint64_t, uint32_t>> expected = entries_of_moves(c.moves);
        for (const auto& entry : entries_of_moves({"d4", "d5"})) expected.push_back(entry);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(read, expected);
    }
    // 1.f4 from its set-up position is no book move
    // of the initial position, and the build says what it left out.
    const std::string two = "[Result \"1-0\"]\n[SetUp \"1\"]\n" + fen + moves;
    EXPECT_EQ(build(two + next + two, false), "2 games left out for starting from a set-up position\n2 positions\n"
                                              "Writing to disk ...\nWriting book file ...\nbook.bin created!\n");
    const std::vector<TestRecord> records = read_book_records(BOOK_FILE_NAME, false);
    ASSERT_EQ(records.size(), 2u);
    const std::vector<TestRecord> start = records_of(records, key_after({}));
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].code, code_after({}, "d4"));
}

TEST_F(BookBuildTest, SurvivesGarbageInput) {
    std::mt19937 generator(99);
    for (int32_t round = 0; round < 6; ++round) {
        std::string text(50000, '\0');
        const char alphabet[] = "[]{}().*!?-+#=/ \n\r\t0123456789abcdefghNBRQKOPResult\"";
        for (char& c : text)
            c = round % 2 ? static_cast<char>(generator()) : alphabet[generator() % (sizeof alphabet - 1)];
        build(text, round % 3 == 0);
        const char* result = round % 3 == 0 ? TBOOK_FILE_NAME : BOOK_FILE_NAME;
        EXPECT_EQ(read_file(result).size() % (round % 3 == 0 ? TBOOK_RECORD_SIZE : BOOK_RECORD_SIZE), 0u);
        EXPECT_FALSE(file_present("book.tmp"));
        EXPECT_FALSE(file_present("tbook.tmp"));
    }
}

// An empty book is left nowhere, and no build says it created one.
TEST_F(BookBuildTest, EmptyInputLeavesNoBook) {
    bool made = true;
    EXPECT_EQ(build("", false, &made), "0 positions\nWriting to disk ...\nWriting book file ...\nThe new book is empty\n");
    EXPECT_FALSE(made);
    EXPECT_FALSE(file_present(BOOK_FILE_NAME));
    made = true;
    EXPECT_EQ(build("no games here\n", true, &made), "Creating tournament book.\n0 positions\nWriting to disk ...\n"
                                                     "Writing book file ...\nThe new book is empty\n");
    EXPECT_FALSE(made);
    EXPECT_FALSE(file_present(TBOOK_FILE_NAME));
    // Games that all start from a set-up position give no book either.
    made = true;
    EXPECT_EQ(build("[Result \"1-0\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/5P2/4K3 w - - 0 1\"]\n\n1. f4 Kd7 1-0\n",
                    false, &made),
              "1 game left out for starting from a set-up position\n0 positions\nWriting to disk ...\n"
              "Writing book file ...\nThe new book is empty\n");
    EXPECT_FALSE(made);
    EXPECT_FALSE(file_present(BOOK_FILE_NAME));
    for (const char* name : {"book.tmp", "book.tmp.tmp", "tbook.tmp", "tbook.tmp.tmp"}) EXPECT_FALSE(file_present(name));
}

TEST_F(BookBuildTest, ReportsAnInputThatCannotBeOpenedOrRead) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(create_book("missing.pgn\n", 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to open missing.pgn\n");
    EXPECT_FALSE(file_present(BOOK_FILE_NAME));
    EXPECT_FALSE(file_present("book.tmp"));

    std::filesystem::create_directory("games");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(create_book("games", 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to read games\n");
    EXPECT_FALSE(file_present(BOOK_FILE_NAME));
    EXPECT_FALSE(file_present("book.tmp"));
}

TEST_F(BookBuildTest, AcceptsNamesEndedByEitherLineEnd) {
    write_file("games.pgn", pgn_game("1-0", "1. e4 e5 1-0"));
    for (const char* name : {"games.pgn", "games.pgn\n", "games.pgn\r\n"}) {
        std::filesystem::remove(BOOK_FILE_NAME);
        testing::internal::CaptureStdout();
        create_book(name, 0);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(read_file(BOOK_FILE_NAME).size(), 2u * BOOK_RECORD_SIZE) << name;
    }
}

// A temporary file that an earlier build left behind, whatever it holds,
// has no say: the build starts it afresh from the games.
TEST_F(BookBuildTest, StartsAfreshOverALeftoverTemporaryFile) {
    bool made = false;
    const std::string games = pgn_game("1-0", "1. e4 e5 1-0") + pgn_game("0-1", "1. d4 d5 0-1");
    for (const bool tournament : {false, true}) {
        const char* temporary = tournament ? "tbook.tmp" : "book.tmp";
        const char* result = tournament ? TBOOK_FILE_NAME : BOOK_FILE_NAME;
        collect(pgn_game("1-0", "1. c4 c5 1-0"), tournament, 100);  // an earlier build's entries
        for (const std::string& leftover : {std::string("\x01\x02\x03"), read_file(temporary)}) {
            write_file(temporary, leftover);
            write_file(result, "old book");
            const std::string printed = build(tournament ? "1. e4 e5 *\n1. d4 d5 *\n" : games, tournament, &made);
            EXPECT_TRUE(made);
            EXPECT_EQ(printed, std::string(tournament ? "Creating tournament book.\n" : "") +
                                   "4 positions\nWriting to disk ...\nWriting book file ...\n" + result +
                                   " created!\n");
            EXPECT_EQ(read_book_records(result, tournament).size(), 4u);
            EXPECT_FALSE(file_present("book.tmp"));
            EXPECT_FALSE(file_present("tbook.tmp"));
            EXPECT_FALSE(file_present("book.tmp.tmp"));
            EXPECT_FALSE(file_present("tbook.tmp.tmp"));
        }
    }
}

// Links under the temporary files' and the book's names are removed, never
// followed: a temporary file linked to /dev/full would read zeros without
// end, and a book linked elsewhere would be written there.
TEST_F(BookBuildTest, RemovesLinksUnderItsFileNames) {
    write_file("elsewhere", "kept");
    for (const bool tournament : {false, true}) {
        SCOPED_TRACE(tournament ? "tbook" : "book");
        const std::string temporary = tournament ? "tbook.tmp" : "book.tmp";
        const char* result = tournament ? TBOOK_FILE_NAME : BOOK_FILE_NAME;
        std::filesystem::create_symlink("/dev/full", temporary);
        std::filesystem::create_symlink("/dev/null", temporary + ".tmp");
        std::filesystem::create_symlink("elsewhere", result);
        bool made = false;
        const std::string printed = build(tournament ? "1. e4 e5 *\n" : pgn_game("1-0", "1. e4 e5 1-0"), tournament, &made);
        EXPECT_EQ(printed, std::string(tournament ? "Creating tournament book.\n" : "") +
                               "2 positions\nWriting to disk ...\nWriting book file ...\n" + result + " created!\n");
        EXPECT_TRUE(made);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(result)));
        EXPECT_EQ(read_book_records(result, tournament).size(), 2u);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary)));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary + ".tmp")));
    }
    EXPECT_EQ(read_file("elsewhere"), "kept");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// A temporary file that is a link, or no regular file, is not merged from.
TEST_F(BookBuildTest, MergesOnlyFromARegularTemporaryFile) {
    book_tournament = 0;
    std::filesystem::create_symlink("/dev/full", "book.tmp");
    std::filesystem::create_symlink("/dev/null", "book.tmp.tmp");
    book_entries.assign(100, BookEntry{});
    set_position_from_fen(START_POSITION_FEN);
    white_result_weight = 6;
    ASSERT_EQ(add_book_move("e4"), 1);
    testing::internal::CaptureStdout();
    flush_book_entries();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(book_build_failed, 1);
    EXPECT_TRUE(std::filesystem::is_symlink("book.tmp"));
}

// Only a whole book that holds a move replaces the one there is; an empty
// book is written only where there was none, and every build says which.
TEST_F(BookBuildTest, ReplacesABookOnlyWithAWholeNonEmptyOne) {
    bool made = true;
    write_file(BOOK_FILE_NAME, "old book");
    EXPECT_EQ(build("no games here\n", false, &made),
              "0 positions\nWriting to disk ...\nWriting book file ...\nThe new book is empty\nbook.bin left as it was\n");
    EXPECT_FALSE(made);
    EXPECT_EQ(read_file(BOOK_FILE_NAME), "old book");
    // Every move of the tournament book annotated "?": nothing reaches the book.
    write_file(TBOOK_FILE_NAME, "old tbook");
    made = true;
    EXPECT_EQ(build("1. e4? *\n", true, &made), "Creating tournament book.\n1 positions\nWriting to disk ...\n"
                                                "Writing book file ...\nThe new book is empty\ntbook.bin left as it was\n");
    EXPECT_FALSE(made);
    EXPECT_EQ(read_file(TBOOK_FILE_NAME), "old tbook");
    EXPECT_FALSE(file_present("book.tmp.tmp"));
    EXPECT_FALSE(file_present("tbook.tmp"));

    // A book that cannot take the old one's place leaves it there.
    std::filesystem::remove(BOOK_FILE_NAME);
    std::filesystem::create_directory(BOOK_FILE_NAME);
    made = true;
    EXPECT_EQ(build(pgn_game("1-0", "1. e4 e5 1-0"), false, &made),
              "2 positions\nWriting to disk ...\nWriting book file ...\nUnable to write book.bin\n"
              "book.bin left as it was\n");
    EXPECT_FALSE(made);
    EXPECT_TRUE(std::filesystem::is_directory(BOOK_FILE_NAME));
    EXPECT_FALSE(file_present("book.tmp"));
    EXPECT_FALSE(file_present("book.tmp.tmp"));

    // A FIFO under the book's name is replaced, without waiting on it.
    std::filesystem::remove(BOOK_FILE_NAME);
    ASSERT_EQ(mkfifo(BOOK_FILE_NAME, 0644), 0);
    build("no games here\n", false);
    EXPECT_TRUE(std::filesystem::is_fifo(BOOK_FILE_NAME));
    build(pgn_game("1-0", "1. e4 e5 1-0"), false, &made);
    EXPECT_TRUE(made);
    EXPECT_EQ(read_book_records(BOOK_FILE_NAME, false).size(), 2u);
}

// A temporary file with a trailing part of an entry and a run longer than
// the buffer, as only a damaged file has: every whole entry is written.
TEST_F(BookBuildTest, WritesADamagedTemporaryFileSoundly) {
    std::string bytes;
    const int32_t n = BOOK_ENTRY_CAPACITY + 5;
    bytes.reserve(static_cast<size_t>(n) * BOOK_ENTRY_SIZE + 7);
    for (int32_t i = 0; i < n; ++i) {
        append_le(bytes, 1);
        append_le(bytes, 2);
        append_le(bytes, static_cast<uint32_t>(i));
        append_le(bytes, 1);
    }
    bytes += "partial";
    write_file("book.tmp", bytes);
    book_tournament = 0;
    book_entries.assign(BOOK_ENTRY_CAPACITY, BookEntry{});
    testing::internal::CaptureStdout();
    write_book_from_temporary();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Writing book file ...\nbook.bin created!\n");
    EXPECT_EQ(read_file(BOOK_FILE_NAME).size(), static_cast<size_t>(n) * BOOK_RECORD_SIZE);
}

// When the merged file cannot be written the temporary file keeps what it
// had, the build stops, and no incomplete book is left to be written later.
TEST_F(BookBuildTest, StopsWhenTheTemporaryFileCannotBeWritten) {
    collect(pgn_game("1-0", "1. e4 e5 1-0"), false, 100);
    const std::string saved = read_file("book.tmp");
    std::filesystem::create_directory("book.tmp.tmp");
    book_entries.assign(100, BookEntry{});
    book_entry_count = 0;
    set_position_from_fen(START_POSITION_FEN);
    white_result_weight = 6;
    ASSERT_EQ(add_book_move("d4"), 1);
    testing::internal::CaptureStdout();
    flush_book_entries();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(book_build_failed, 1);
    EXPECT_EQ(read_file("book.tmp"), saved);

    std::filesystem::remove("book.tmp");
    book_build_failed = 0;
    bool made = true;
    const std::string printed = build(pgn_game("1-0", "1. e4 e5 1-0"), false, &made);
    EXPECT_FALSE(made);
    EXPECT_NE(printed.find("Unable to write book.tmp"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("created!"), std::string::npos) << printed;
    EXPECT_FALSE(file_present(BOOK_FILE_NAME));
    EXPECT_FALSE(file_present("book.tmp"));

    // A book there is stays, and the build says so.
    write_file(BOOK_FILE_NAME, "old book");
    book_build_failed = 0;
    EXPECT_EQ(build(pgn_game("1-0", "1. e4 e5 1-0"), false),
              "2 positions\nWriting to disk ...\nUnable to write book.tmp\nbook.bin left as it was\n");
    EXPECT_EQ(read_file(BOOK_FILE_NAME), "old book");
}

TEST_F(BookBuildTest, PrintsProgressEveryHundredGamesOrLines) {
    std::string games;
    std::string lines;
    for (int32_t i = 0; i < 250; ++i) {
        games += pgn_game("1-0", "1. e4 e5 1-0");
        lines += "1. e4 e5 *\n";
    }
    EXPECT_EQ(build(games, false), "100 games processed\n200 games processed\n500 positions\nWriting to disk ...\n"
                                   "Writing book file ...\nbook.bin created!\n");
    EXPECT_EQ(build(lines, true), "Creating tournament book.\n100 lines processed\n200 lines processed\n"
                                  "500 positions\nWriting to disk ...\nWriting book file ...\ntbook.bin created!\n");
}

}  // namespace
