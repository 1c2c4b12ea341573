#include <cstdlib>
#include <set>
#include <string>

#include "board/board.h"
#include "board/keys.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "support/positions.h"
#include "tests/book/book_files.h"

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

// Puts the generator that book choices draw from at a point numbered by
// `seed` and returns the next `count` values it will give from there.
std::vector<uint32_t> fix_generator(uint32_t seed, int32_t count) {
    std::vector<uint32_t> draws;
    if constexpr (kRelease043) {
        std::srand(seed);
        for (int32_t i = 0; i < count; ++i) draws.push_back(static_cast<uint32_t>(std::rand()));
        std::srand(seed);
    } else {
        rng_state.loaded = false;
        for (uint32_t i = 0; i < seed; ++i) random32();
        const RandomState saved = rng_state;
        for (int32_t i = 0; i < count; ++i) draws.push_back(random32());
        rng_state = saved;
    }
    return draws;
}

bool same(const Move& a, const Move& b) {
    return a.from == b.from && a.to == b.to && a.piece == b.piece && a.captured == b.captured &&
           a.promotion == b.promotion && a.kind == b.kind && a.gives_check == b.gives_check;
}

std::string name_of(const Move& m) {
    char from[3];
    char to[3];
    return std::string(square_name(m.from, from)) + square_name(m.to, to);
}

// Chooses from the records and checks that the move is a copy of a legal
// move; returns its squares, or "none".
std::string choose(const std::vector<uint32_t>& codes, const std::vector<int32_t>& weights, bool tournament) {
    const std::vector<Move> legal = generated(generate_legal_moves);
    Move chosen{};
    chosen.from = 1;
    const int32_t n = static_cast<int32_t>(codes.size());
    if (!choose_book_move(&chosen, codes.data(), weights.data(), tournament ? -n : n)) {
        EXPECT_EQ(chosen.from, 1) << "the move was changed although none was chosen";
        return "none";
    }
    bool found = false;
    for (const Move& m : legal) found = found || same(m, chosen);
    EXPECT_TRUE(found) << "not a legal move: " << name_of(chosen);
    return name_of(chosen);
}

using BookChoiceTest = BookTest;

const uint32_t kIllegal = 12u | 36u << 7 | 1u << 14;  // e2-e5 in the start position

// With weights 3 and 1 the draw r lies in 0..4: 0-3 take the first record,
// 4 the second.
TEST_F(BookChoiceTest, TournamentDrawFollowsTheWeights) {
    setup(START);
    const std::vector<uint32_t> codes = {code_of(E2, E4), code_of(D2, D4)};
    std::set<std::string> seen;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        const uint32_t r = fix_generator(seed, 1)[0] % 5;
        const std::string chosen = choose(codes, {3, 1}, true);
        EXPECT_EQ(chosen, r <= 3 ? "e2e4" : "d2d4") << "r = " << r;
        seen.insert(chosen);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(BookChoiceTest, TournamentDrawPassesIllegalRecordsOn) {
    setup(START);
    // Weights 3, 1, 1: r 0-4 reach the second record, 5 the third.
    const std::vector<uint32_t> codes = {kIllegal, code_of(D2, D4), code_of(G1, F3)};
    for (uint32_t seed = 0; seed < 100; ++seed) {
        const uint32_t r = fix_generator(seed, 1)[0] % 6;
        EXPECT_EQ(choose(codes, {3, 1, 1}, true), r <= 4 ? "d2d4" : "g1f3") << "r = " << r;
    }
    // Weights summing to 0: the first record that names a legal move.
    for (uint32_t seed = 0; seed < 10; ++seed) {
        fix_generator(seed, 0);
        EXPECT_EQ(choose({code_of(E2, E4), code_of(D2, D4)}, {0, 0}, true), "e2e4");
        fix_generator(seed, 0);
        EXPECT_EQ(choose({kIllegal, code_of(D2, D4)}, {0, 0}, true), "d2d4");
    }
}

TEST_F(BookChoiceTest, CoinFlipsWalkTheStoredOrder) {
    setup(START);
    const std::vector<uint32_t> codes = {code_of(E2, E4), code_of(D2, D4), code_of(G1, F3)};
    std::set<std::string> seen;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        const std::vector<uint32_t> d = fix_generator(seed, 2);
        const char* expected = (d[0] & 1) ? "e2e4" : (d[1] & 1) ? "d2d4" : "g1f3";
        const std::string chosen = choose(codes, {}, false);
        EXPECT_EQ(chosen, expected);
        seen.insert(chosen);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(BookChoiceTest, LastRecordTakesWhatTheFlipsLeave) {
    setup(START);
    for (uint32_t seed = 0; seed < 50; ++seed) {
        fix_generator(seed, 0);
        EXPECT_EQ(choose({kIllegal, kIllegal, code_of(D2, D4)}, {}, false), "d2d4");
    }
    // When the last record names no legal move, failed flips leave nothing.
    for (uint32_t seed = 0; seed < 50; ++seed) {
        const uint32_t d = fix_generator(seed, 1)[0];
        EXPECT_EQ(choose({code_of(E2, E4), kIllegal}, {}, false), (d & 1) ? "e2e4" : "none");
    }
}

TEST_F(BookChoiceTest, RecordsWithoutALegalMoveChooseNothing) {
    setup(START);
    const std::vector<uint32_t> codes = {kIllegal, 0xFFFFFFFFu, 127u | 127u << 7, 0};
    for (uint32_t seed = 0; seed < 20; ++seed) {
        fix_generator(seed, 0);
        EXPECT_EQ(choose(codes, {}, false), "none");
        fix_generator(seed, 0);
        EXPECT_EQ(choose(codes, {1, 2, 3, 1}, true), "none");
    }
}

// Weights of a damaged file: sums that wrap, one to -1 (a draw range of 0).
TEST_F(BookChoiceTest, DamagedWeightsStillChooseALegalMove) {
    setup(START);
    const std::vector<uint32_t> codes = {code_of(E2, E4), code_of(D2, D4)};
    const std::vector<std::vector<int32_t>> weights = {
        {-1, 0}, {0, -1}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {-5, -7}};
    for (const auto& w : weights)
        for (uint32_t seed = 0; seed < 20; ++seed) {
            fix_generator(seed, 0);
            const std::string chosen = choose(codes, w, true);
            EXPECT_TRUE(chosen == "e2e4" || chosen == "d2d4") << chosen;
        }
}

// A promotion record names its piece: every draw, by coin flips or by
// weights, takes that promotion. A record that names none (one written
// before the piece was stored) takes the queen, as does a black man's code,
// whose bit 17 is its own and no promotion.
TEST_F(BookChoiceTest, PromotionRecordTakesItsOwnPiece) {
    struct Case {
        const char* fen;
        int32_t from;
        int32_t to;
        uint32_t code;
        int32_t expected;
    };
    const auto pawn_code = [](int32_t from, int32_t to, int32_t piece, int32_t promotion) {
        return static_cast<uint32_t>(board_to_64[from]) | static_cast<uint32_t>(board_to_64[to]) << BOOK_TO_SHIFT |
               static_cast<uint32_t>(piece) << BOOK_PIECE_SHIFT |
               static_cast<uint32_t>(promotion) << BOOK_PROMOTION_SHIFT;
    };
    const char* white = "r3k3/1P6/8/8/8/8/8/4K3 w";
    const char* black = "4k3/8/8/8/8/8/6p1/4K2R b";
    const Case cases[] = {
        {white, B7, A8, pawn_code(B7, A8, WHITE_PAWN, WHITE_QUEEN), WHITE_QUEEN},
        {white, B7, A8, pawn_code(B7, A8, WHITE_PAWN, WHITE_ROOK), WHITE_ROOK},
        {white, B7, A8, pawn_code(B7, A8, WHITE_PAWN, WHITE_BISHOP), WHITE_BISHOP},
        {white, B7, A8, pawn_code(B7, A8, WHITE_PAWN, WHITE_KNIGHT), WHITE_KNIGHT},
        {white, B7, A8, pawn_code(B7, A8, WHITE_PAWN, EMPTY), WHITE_QUEEN},
        {white, B7, B8, pawn_code(B7, B8, WHITE_PAWN, WHITE_KNIGHT), WHITE_KNIGHT},
        {white, B7, B8, pawn_code(B7, B8, EMPTY, EMPTY), WHITE_QUEEN},
        {black, G2, H1, pawn_code(G2, H1, BLACK_PAWN, BLACK_KNIGHT), BLACK_KNIGHT},
        {black, G2, H1, pawn_code(G2, H1, BLACK_PAWN, BLACK_BISHOP), BLACK_BISHOP},
        {black, G2, G1, pawn_code(G2, G1, BLACK_PAWN, BLACK_ROOK), BLACK_ROOK},
        {black, G2, G1, pawn_code(G2, G1, BLACK_PAWN, EMPTY), BLACK_QUEEN},
        {black, G2, G1, pawn_code(G2, G1, BLACK_BISHOP, EMPTY), BLACK_QUEEN},
    };
    for (const Case& c : cases) {
        setup(c.fen);
        char from[3];
        char to[3];
        SCOPED_TRACE(std::string(square_name(c.from, from)) + square_name(c.to, to) + " code " +
                     std::to_string(c.code));
        for (uint32_t seed = 0; seed < 30; ++seed) {
            Move chosen{};
            fix_generator(seed, 0);
            ASSERT_EQ(choose_book_move(&chosen, &c.code, nullptr, 1), 1);
            EXPECT_EQ(chosen.from, c.from);
            EXPECT_EQ(chosen.to, c.to);
            EXPECT_EQ(chosen.promotion, c.expected);
            const int32_t weight = 1;
            fix_generator(seed, 0);
            ASSERT_EQ(choose_book_move(&chosen, &c.code, &weight, -1), 1);
            EXPECT_EQ(chosen.promotion, c.expected);
        }
    }
    // A promotion to a piece of the other side's colour, as only a damaged
    // file holds, names no legal move.
    setup(white);
    const uint32_t wrong = pawn_code(B7, A8, WHITE_PAWN, BLACK_QUEEN);
    Move chosen{};
    EXPECT_EQ(choose_book_move(&chosen, &wrong, nullptr, 1), 0);
    // Moves that are no promotions keep matching by their squares alone.
    setup(START);
    const uint32_t knight = code_of(G1, F3) | static_cast<uint32_t>(WHITE_ROOK) << BOOK_PROMOTION_SHIFT;
    ASSERT_EQ(choose_book_move(&chosen, &knight, nullptr, 1), 1);
    EXPECT_EQ(name_of(chosen), "g1f3");
}

TEST_F(BookChoiceTest, ChosenMoveIsTheGeneratedMove) {
    setup("r3k2r/8/8/8/8/8/8/R3K2R w KQkq");
    const uint32_t code = code_of(E1, G1);
    const int32_t weight = 1;
    Move chosen{};
    ASSERT_EQ(choose_book_move(&chosen, &code, &weight, -1), 1);
    EXPECT_EQ(chosen.kind, KIND_WHITE_OO);
    EXPECT_EQ(chosen.piece, WHITE_KING);
    // With f1 attacked the same record names no legal move.
    setup("r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq");
    chosen = Move{};
    EXPECT_EQ(choose_book_move(&chosen, &code, &weight, -1), 0);
}

// Listing: squares of every record, the marks of the tournament weights 2
// and 3, a blank after each, and the line end; legality is not asked.
TEST_F(BookChoiceTest, ListsTheRecordsOfThePosition) {
    setup(START);
    const uint32_t k = start_key();
    const std::vector<TestRecord> records = {{k, code_of(E2, E4), 3}, {k, code_of(D2, D4), 1},
                                             {k, code_of(G1, F3), 2}, {k, kIllegal, 0},
                                             {k, 0xFFFFFFFFu, 1}};
    struct Case {
        const char* file;
        bool tournament;
        const char* text;
    };
    const Case cases[] = {
        {TBOOK_FILE_NAME, true, "e2e4!! d2d4 g1f3! e2e5 ???? \n"},
        {BOOK_FILE_NAME, false, "e2e4 d2d4 g1f3 e2e5 ???? \n"},
    };
    use_tbook = 1;
    for (const Case& c : cases) {
        std::filesystem::remove(BOOK_FILE_NAME);
        std::filesystem::remove(TBOOK_FILE_NAME);
        write_file(c.file, book_bytes(records, c.tournament));
        open_books();
        testing::internal::CaptureStdout();
        print_book_moves();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
    }
    setup("4k3/8/8/8/8/8/8/4K3 w");
    testing::internal::CaptureStdout();
    print_book_moves();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
}

TEST_F(BookChoiceTest, ListingStopsAtItsRoom) {
    setup(START);
    std::vector<TestRecord> records(150, TestRecord{start_key(), code_of(E2, E4), 1});
    write_file(BOOK_FILE_NAME, book_bytes(records, false));
    open_books();
    testing::internal::CaptureStdout();
    print_book_moves();
    std::string expected;
    for (int32_t i = 0; i < BOOK_LIST_MOVES; ++i) expected += "e2e4 ";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected + "\n");
}

}  // namespace
