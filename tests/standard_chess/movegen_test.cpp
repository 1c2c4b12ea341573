/*
 * Checks, for each position, that the plain and the legal generator list the same castlings in the
 * same order, queen side first. It also checks that no non-castling move comes after a castling in
 * the plain generator's list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "support/positions.h"

namespace {

// The Chess960 build lists its castlings in an order of its own.
TEST(MoveGeneration, CastlingComesAfterTheMenQueenSideFirst) {
    struct Case {
        const char* fen;
        const char* castlings;
    } const cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ", "e1c1 e1g1"},
        {"3rk3/8/8/8/8/8/8/R3K2R w KQ", "e1g1"},       // d1 attacked
        {"1r2k3/8/8/8/8/8/8/R3K2R w KQ", "e1c1 e1g1"},  // only b1 attacked
        {"4k3/8/8/8/8/8/8/RN2K2R w KQ", "e1g1"},        // b1 must be empty
        {"4r1k1/8/8/8/8/8/8/R3K2R w KQ", ""},           // in check
        {"r3k2r/8/8/8/8/8/8/4K3 b kq", "e8c8 e8g8"},
    };
    for (const Case& c : cases) {
        setup(c.fen);
        // The plain generator must give the same string as the legal one, so it must already leave
        // out castlings through an attacked square or out of check.
        for (auto generator : {generate_moves, generate_legal_moves}) {
            std::vector<Move> castlings;
            for (const Move& m : generated(generator))
                if (is_castling(m)) castlings.push_back(m);
            std::string found;
            for (const Move& m : castlings) {
                char text[MOVE_TEXT_SIZE];
                // Moves are joined by single spaces, so an empty string means the generator
                // produced no castling.
                found += std::string(found.empty() ? "" : " ") + move_to_string(m, text);
            }
            EXPECT_EQ(found, c.castlings) << c.fen;
        }
        const std::vector<Move> moves = generated(generate_moves);
        // Once a castling has been seen, any later ordinary move fails the test, so castlings must
        // end the list.
        bool castling_seen = false;
        for (const Move& m : moves) {
            if (is_castling(m)) {
                castling_seen = true;
            } else {
                EXPECT_FALSE(castling_seen) << "a man's move after castling in " << c.fen;
            }
        }
    }
}

}  // namespace
