// Helpers of the evaluation tests: the FEN of the board, its colour mirror,
// and evaluating a position from a cold pawn hash.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "board/board.h"
#include "eval/eval.h"
#include "eval/pawn_hash.h"
#include "support/fresh_engine.h"
#include "support/positions.h"

// FEN of the current position; mirrored, the ranks are reversed, the colours
// and the castling rights swapped and the other side is to move.
inline std::string position_fen(bool mirrored = false) {
    static constexpr char letters[] = " PNBRQKpnbrqk";
    std::string fen;
    for (int32_t rank = 7; rank >= 0; --rank) {
        int32_t empty = 0;
        for (int32_t file = 0; file < 8; ++file) {
            const int32_t s = square_of(file, mirrored ? 7 - rank : rank);
            int32_t code = board[s];
            if (code == EMPTY) {
                ++empty;
                continue;
            }
            if (mirrored) code = colour_of(code) == WHITE ? code + BLACK_OFFSET : code - BLACK_OFFSET;
            if (empty > 0) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += letters[code];
        }
        if (empty > 0) fen += static_cast<char>('0' + empty);
        if (rank > 0) fen += '/';
    }
    const int32_t mover = mirrored ? 1 - side_to_move : side_to_move;
    fen += mover == WHITE ? " w " : " b ";
    int32_t lost = current_record().castling_lost;
    if (mirrored) lost = ((lost & 3) << 2) | ((lost >> 2) & 3);
    std::string rights;
    if ((lost & LOST_WHITE_OO) == 0) rights += 'K';
    if ((lost & LOST_WHITE_OOO) == 0) rights += 'Q';
    if ((lost & LOST_BLACK_OO) == 0) rights += 'k';
    if ((lost & LOST_BLACK_OOO) == 0) rights += 'q';
    fen += rights.empty() ? "-" : rights;
    return fen;
}

inline void clear_pawn_hash() { std::memset(pawn_hash, 0, sizeof pawn_hash); }

// The evaluation of a FEN with nothing left over from earlier positions.
inline int32_t cold_evaluation(const char* fen) {
    setup(fen);
    clear_pawn_hash();
    return evaluate();
}

// The pawn hash entry that the cold evaluation of a FEN leaves.
inline const PawnHashEntry& cold_pawn_entry(const char* fen) {
    cold_evaluation(fen);
    return *pawn_hash_probe(current_record().pawn_key);
}

// Positions whose cold evaluation is known.
struct EndgameCase {
    const char* what;
    const char* fen;
    int32_t expected;
};

inline void expect_evaluations(std::initializer_list<EndgameCase> cases) {
    for (const EndgameCase& c : cases) EXPECT_EQ(cold_evaluation(c.fen), c.expected) << c.what << ": " << c.fen;
}

// Some evaluation tests change the playing style.
class Evaluate : public FreshEngine {};
