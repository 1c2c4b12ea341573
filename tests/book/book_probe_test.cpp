/*
 * Tests opening and probing of the opening books against small book files written by each test
 * into its own directory. A test writes records with install, calls open_books so that the files'
 * sizes and first and last keys are read, places a position with setup and then asks through
 * probe, which also checks that probe_book stayed within the room it was given. A negative count
 * marks an answer from the tournament book. The cases cover move packing, rejected files, where a
 * run lies, absent keys, the tournament book's priority, cutting long runs, and unsorted or random
 * files.
 */
#include <sys/stat.h>

#include <random>

#include "board/board.h"
#include "support/positions.h"
#include "tests/book/book_files.h"

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

// count keeps the sign probe_book returned, while moves and weights are cut to its magnitude.
struct Probe {
    int32_t count;
    std::vector<uint32_t> moves;
    std::vector<int32_t> weights;
};

// Both buffers get one slot beyond capacity, filled with a sentinel, so any write past the room
// shows as a changed last slot. The magnitude of count is taken before trimming: a count of -2
// keeps two moves and two weights.
Probe probe(int32_t capacity = BOOK_SEARCH_MOVES) {
    std::vector<uint32_t> moves(capacity + 1, 0xDEADBEEF);
    std::vector<int32_t> weights(capacity + 1, -7);
    const int32_t count = probe_book(moves.data(), weights.data(), capacity);
    EXPECT_EQ(moves[capacity], 0xDEADBEEF) << "wrote past the room given";
    EXPECT_EQ(weights[capacity], -7) << "wrote past the room given";
    const int32_t n = count < 0 ? -count : count;
    moves.resize(n);
    weights.resize(n);
    return {count, moves, weights};
}

// Overwrites the named file; each test calls open_books after installing, before it probes.
void install(const char* name, const std::vector<TestRecord>& records, bool tournament) {
    write_file(name, book_bytes(records, tournament));
}

using BookProbeTest = BookTest;

TEST_F(BookProbeTest, StartPositionKeyIsTheStoredKey) {
    setup(START);
    // Here the book key equals the upper 32 bits of the position's 64-bit hash key.
    EXPECT_EQ(current_record().hash_key, 0x2B9324E10DBE52CDull);
    EXPECT_EQ(book_key(current_record().hash_key), start_key());
}

TEST_F(BookProbeTest, PacksSquaresPieceAndPromotion) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        int32_t promotion;
        uint32_t code;
    };
    // From sits at bit 0, to at bit 7, piece at bit 14 and promotion at bit 17; e2e4 by a white
    // pawn gives 12 + 28·128 + 1·16384 = 19980.
    const Case cases[] = {
        {START, "e2", "e4", EMPTY, 12u | 28u << 7 | 1u << 14},
        {START, "g1", "f3", EMPTY, 6u | 21u << 7 | 2u << 14},
        {"4k3/4P3/8/8/8/8/8/4K3 w", "e7", "e8", WHITE_QUEEN, 52u | 60u << 7 | 1u << 14 | 5u << 17},
        // A black pawn's code and a black promotion overlap in bit 17.
        {"4k3/8/8/8/8/8/3p4/6K1 b", "d2", "d1", BLACK_KNIGHT, 11u | 3u << 7 | 7u << 14 | 8u << 17},
        {"4k2r/8/8/8/8/8/8/4K3 b k", "e8", "g8", EMPTY, 60u | 62u << 7 | 12u << 14},
    };
    for (const Case& c : cases) {
        setup(c.fen);
        EXPECT_EQ(code_of(sq(c.from), sq(c.to), c.promotion), c.code) << c.from << c.to;
        // Decoding must give back the squares and promotion the code was packed from.
        const uint32_t code = code_of(sq(c.from), sq(c.to), c.promotion);
        EXPECT_EQ(book_code_square(code, 0), sq(c.from));
        EXPECT_EQ(book_code_square(code, BOOK_TO_SHIFT), sq(c.to));
        // A black king's code sets bit 17, which names no promotion.
        EXPECT_EQ(book_code_promotion(code), c.promotion);
    }
    // Fields 64-127 name no square.
    EXPECT_EQ(book_code_square(127u | 64u << 7, 0), 0);
    EXPECT_EQ(book_code_square(127u | 64u << 7, BOOK_TO_SHIFT), 0);
}

TEST_F(BookProbeTest, OpensValidFilesAndKeepsTheirKeys) {
    // Normal records take 8 bytes and tournament records 12, so three normal and two tournament
    // records both give 24 bytes; the first and last keys are those of the file's first and last
    // records.
    install(BOOK_FILE_NAME, {{5, 1, 0}, {start_key(), 2, 0}, {0xF0000000, 3, 0}}, false);
    install(TBOOK_FILE_NAME, {{7, 1, 2}, {0x80000000, 2, 3}}, true);
    open_books();
    EXPECT_EQ(book_available, 1);
    EXPECT_EQ(book_size, 24);
    EXPECT_EQ(book_first_key, 5u);
    EXPECT_EQ(book_last_key, 0xF0000000u);
    EXPECT_EQ(tbook_available, 1);
    EXPECT_EQ(tbook_size, 24);
    EXPECT_EQ(tbook_first_key, 7u);
    EXPECT_EQ(tbook_last_key, 0x80000000u);
    close_books();
    EXPECT_EQ(book_available, 0);
    EXPECT_EQ(tbook_available, 0);
}

TEST_F(BookProbeTest, RefusesMissingEmptyAndMisshapenFiles) {
    setup(START);
    open_books();
    EXPECT_EQ(book_available, 0);
    EXPECT_EQ(tbook_available, 0);
    // With neither file present a probe answers 0 moves.
    EXPECT_EQ(probe().count, 0);

    const std::string good = book_bytes({{start_key(), code_of(E2, E4), 0}}, false);
    // The shapes are 0, 4, 9 and 15 bytes long; none is a positive multiple of either record size,
    // so both books must refuse each of them.
    const std::string shapes[] = {"", good.substr(0, 4), good + "x", good + good.substr(0, 7)};
    for (const std::string& bytes : shapes) {
        write_file(BOOK_FILE_NAME, bytes);
        write_file(TBOOK_FILE_NAME, bytes);
        open_books();
        EXPECT_EQ(book_available, 0) << bytes.size() << " bytes";
        EXPECT_EQ(tbook_available, 0) << bytes.size() << " bytes";
        EXPECT_EQ(probe().count, 0);
    }
    // A directory of that name is no book either, nor is a FIFO, which
    // would keep the start-up waiting for a writer.
    std::filesystem::remove(BOOK_FILE_NAME);
    std::filesystem::create_directory(BOOK_FILE_NAME);
    std::filesystem::remove(TBOOK_FILE_NAME);
    // mkfifo comes from <sys/stat.h>; a FIFO opened for reading would block open_books until some
    // process wrote to it.
    ASSERT_EQ(mkfifo(TBOOK_FILE_NAME, 0644), 0);
    open_books();
    EXPECT_EQ(book_available, 0);
    EXPECT_EQ(tbook_available, 0);
    // A link to a book serves as the book.
    std::filesystem::remove(BOOK_FILE_NAME);
    write_file("linked.bin", good);
    // The name is a link to a file holding one good record.
    std::filesystem::create_symlink("linked.bin", BOOK_FILE_NAME);
    open_books();
    EXPECT_EQ(book_available, 1);
}

// The start key placed first, last, in the middle and alone, in runs of
// one and three records; the run comes back whole and in file order.
TEST_F(BookProbeTest, FindsTheRunWhereverItLies) {
    setup(START);
    const uint32_t k = start_key();
    const std::vector<TestRecord> run1 = {{k, 101, 0}};
    const std::vector<TestRecord> run3 = {{k, 101, 0}, {k, 102, 0}, {k, 103, 0}};
    // Two runs times five counts before and five after give 50 layouts. Keys before are
    // k-1000+10i, below k for i under 40, and keys after are k+1+10i, so each file stays sorted
    // ascending with the run in one block.
    for (const auto* run : {&run1, &run3}) {
        for (int32_t before : {0, 1, 2, 5, 40}) {
            for (int32_t after : {0, 1, 2, 7, 33}) {
                std::vector<TestRecord> records;
                for (int32_t i = 0; i < before; ++i) records.push_back({k - 1000 + 10u * i, 900, 0});
                records.insert(records.end(), run->begin(), run->end());
                for (int32_t i = 0; i < after; ++i) records.push_back({k + 1 + 10u * i, 901, 0});
                install(BOOK_FILE_NAME, records, false);
                open_books();
                const Probe p = probe();
                ASSERT_EQ(p.count, static_cast<int32_t>(run->size())) << before << " before, " << after << " after";
                for (size_t i = 0; i < run->size(); ++i) EXPECT_EQ(p.moves[i], (*run)[i].code);
            }
        }
    }
}

TEST_F(BookProbeTest, AnswersNothingForKeysOutsideOrBetweenRecords) {
    setup(START);
    const uint32_t k = start_key();
    // No book holds k, yet some hold keys right beside it, so a search landing between two
    // neighbours must still answer nothing.
    const std::vector<std::vector<TestRecord>> books = {
        {{k + 1, 1, 0}, {k + 2, 2, 0}},                        // all above
        {{k - 2, 1, 0}, {k - 1, 2, 0}},                        // all below
        {{k - 1, 1, 0}, {k + 1, 2, 0}},                        // between two
        {{k - 3, 1, 0}, {k - 1, 1, 0}, {k + 1, 2, 0}, {k + 2, 2, 0}, {k + 5, 2, 0}},
        {{k + 9, 1, 0}},                                       // a single other record
    };
    for (const auto& records : books) {
        install(BOOK_FILE_NAME, records, false);
        open_books();
        EXPECT_EQ(probe().count, 0);
    }
}

TEST_F(BookProbeTest, TournamentBookFirstOnlyWhenAskedFor) {
    setup(START);
    const uint32_t k = start_key();
    install(BOOK_FILE_NAME, {{k, 11, 0}, {k, 12, 0}}, false);
    install(TBOOK_FILE_NAME, {{k - 5, 1, 1}, {k, 21, 3}, {k, 22, 1}, {k + 5, 1, 1}}, true);
    open_books();

    // With use_tbook off the normal book answers with a positive count.
    use_tbook = 0;
    Probe p = probe();
    if constexpr (kRelease043) {
        // Release 0.4.3 has no such setting: the tournament book always comes first.
        EXPECT_EQ(p.count, -2);
    } else {
        EXPECT_EQ(p.count, 2);
        EXPECT_EQ(p.moves, (std::vector<uint32_t>{11, 12}));
    }

    use_tbook = 1;
    p = probe();
    // -2 marks an answer from the tournament book; its weights come from the third field of each
    // record, 3 and 1.
    ASSERT_EQ(p.count, -2);
    EXPECT_EQ(p.moves, (std::vector<uint32_t>{21, 22}));
    EXPECT_EQ(p.weights, (std::vector<int32_t>{3, 1}));

    // Absent from the tournament book: the normal book answers.
    install(TBOOK_FILE_NAME, {{k - 5, 1, 1}, {k + 5, 1, 1}}, true);
    // The rewritten tournament book must be opened again before it counts.
    open_books();
    p = probe();
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.moves, (std::vector<uint32_t>{11, 12}));
}

TEST_F(BookProbeTest, CastlingRightsAndEnPassantDoNotChangeTheRecords) {
    const char* pairs[][2] = {
        {START, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w -"},
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
         "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b - -"},
    };
    for (const auto& pair : pairs) {
        setup(pair[0]);
        // The file carries only the first position's key, so the second probe finds 42 only if
        // both positions give the same book key.
        const uint32_t key = book_key(current_record().hash_key);
        install(BOOK_FILE_NAME, {{key - 1, 1, 0}, {key, 42, 0}, {key + 1, 2, 0}}, false);
        open_books();
        EXPECT_EQ(probe().moves, std::vector<uint32_t>{42});
        setup(pair[1]);
        EXPECT_EQ(probe().moves, std::vector<uint32_t>{42});
    }
}

// Only damaged files hold runs longer than the room: the first records of
// the run are kept, and neither search nor listing writes past its room.
TEST_F(BookProbeTest, CutsARunToTheRoomGiven) {
    setup(START);
    std::vector<TestRecord> records;
    // 100000 records share the key and each one's code is its index, so the kept records must be
    // codes 0 to capacity-1 in order.
    for (uint32_t i = 0; i < 100000; ++i) records.push_back({start_key(), i, 1});
    install(BOOK_FILE_NAME, records, false);
    install(TBOOK_FILE_NAME, records, true);
    open_books();
    for (int32_t tbook : {0, 1}) {
        use_tbook = tbook;
        for (int32_t capacity : {1, BOOK_SEARCH_MOVES, BOOK_LIST_MOVES}) {
            const Probe p = probe(capacity);
            EXPECT_EQ(p.count < 0 ? -p.count : p.count, capacity);
            for (int32_t i = 0; i < capacity; ++i) EXPECT_EQ(p.moves[i], static_cast<uint32_t>(i));
        }
    }
}

// Garbage and unsorted files: every probe ends, within bounds, and returns
// only records that carry the key.
TEST_F(BookProbeTest, SurvivesUnsortedAndRandomFiles) {
    // A fixed seed makes the same files each run.
    std::mt19937 generator(12345);
    setup(START);
    const uint32_t k = start_key();
    for (int32_t round = 0; round < 20; ++round) {
        std::vector<TestRecord> records;
        const int32_t n = 1 + static_cast<int32_t>(generator() % 3000);
        for (int32_t i = 0; i < n; ++i) {
            // One key in four is k; the others are fully random in odd rounds and fall in k-50 to
            // k+49 in even rounds, where they can also equal k.
            const uint32_t key = generator() % 4 == 0 ? k : (round % 2 ? generator() : k - 50 + generator() % 100);
            // Code 7 is given only to records whose key is k, so any other code returned means a
            // record with the wrong key.
            records.push_back({key, key == k ? 7u : 8u, static_cast<int32_t>(generator())});
        }
        install(BOOK_FILE_NAME, records, false);
        install(TBOOK_FILE_NAME, records, true);
        open_books();
        // The tournament book is asked first in rounds 0, 3, 6 and so on.
        use_tbook = round % 3 == 0;
        const Probe p = probe();
        for (uint32_t code : p.moves) EXPECT_EQ(code, 7u);
    }
}

}  // namespace
