/*
 * Recomputes from the board what make and unmake keep step by step, and reports the first
 * disagreement as text. position_mismatch walks every square to build per-side square sets, sums
 * and counts. It then follows each side's linked piece list against those sets, and last compares
 * the current record's keys and totals. stop_at_position_mismatch calls it and, on a mismatch,
 * prints the step, the move and the board before aborting; the helpers in the anonymous namespace
 * only shape that text.
 */
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/board.h"
#include "board/consistency.h"
#include "board/keys.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/piece_values.h"
#include "board/square_tables.h"

namespace {

// A frame square has no letters, so it is named by its index; a playing square with file 4 and
// rank 3 gives "e4".
std::string square_name(Square square) {
    if (!is_playing_square(square)) return "frame square " + std::to_string(square);
    return {static_cast<char>('a' + file_of(square)), static_cast<char>('1' + rank_of(square))};
}

std::string list_of(Colour side) { return side == WHITE ? "White's list" : "Black's list"; }

// The men on the board as a FEN's first two fields, for the report of a mismatch.
std::string board_text() {
    // Indexed by piece code; index 0 is never read, since only men reach the lookup.
    static constexpr char letters[] = " PNBRQKpnbrqk";
    std::string text;
    for (int32_t rank = 7; rank >= 0; --rank) {
        int32_t empty = 0;
        for (int32_t file = 0; file < 8; ++file) {
            const int32_t code = board[square_of(file, rank)];
            if (!is_man(code)) {
                ++empty;
                continue;
            }
            // A run of empty squares becomes one digit, written before the next man or at the
            // rank's end.
            if (empty > 0) text += static_cast<char>('0' + empty);
            empty = 0;
            text += letters[code];
        }
        if (empty > 0) text += static_cast<char>('0' + empty);
        if (rank > 0) text += '/';
    }
    return text + (side_to_move == WHITE ? " w" : " b");
}

}  // namespace

std::string position_mismatch() {
    // Bit sets rather than sets: the debug builds call this at every make
    // and unmake.
    std::bitset<256> on_board[2];
    bool has_king[2] = {false, false};
    int32_t material[2] = {0, 0}, pst_sum[2] = {0, 0}, men[2] = {0, 0}, pawns[2] = {0, 0};
    // Frame squares must all hold OFF_BOARD; playing squares must hold EMPTY or a man's code.
    for (int32_t s = 0; s < 256; ++s) {
        const int32_t code = board[s];
        if (!is_playing_square(s)) {
            if (code != OFF_BOARD) return "the frame holds something on " + square_name(s);
            continue;
        }
        if (code == EMPTY) continue;
        if (!is_man(code)) return "no piece code on " + square_name(s);
        const Colour side = colour_of(code);
        // Sums and counts are kept as side to move (0) and other side (1), the way the record
        // keeps them, while the square sets and kings are kept by colour.
        const int32_t i = side == side_to_move ? 0 : 1;
        on_board[side].set(s);
        pst_sum[i] += pst[code][s];
        ++men[i];
        if (kind_of(code) == KING) {
            has_king[side] = true;
            continue;
        }
        // A king adds to the square-table sum and the count of men but not to material.
        material[i] += piece_value[code];
        if (kind_of(code) == PAWN) ++pawns[i];
    }

    for (Colour side = WHITE; side <= BLACK; ++side) {
        std::bitset<256> listed;
        // The head's back link is the side's own index, so the first listed square must point back
        // to it.
        int32_t previous = side;
        for (int32_t s = piece_list[side][1]; s != LIST_END; s = piece_list[s][1]) {
            if (!on_board[side].test(s)) return list_of(side) + " holds " + square_name(s) + " without a man of its side";
            if (listed.test(s)) return list_of(side) + " runs in a circle at " + square_name(s);
            if (piece_list[s][0] != previous) return list_of(side) + " links back wrongly at " + square_name(s);
            listed.set(s);
            previous = s;
        }
        // With the checks in the loop, equal sets mean each man of the side is listed exactly once
        // and no other square is.
        if (listed != on_board[side]) return list_of(side) + " misses men of the board";
        // A king taken by a pseudo-legal move is off the board, and out of
        // its list, until the move is unmade.
        if (has_king[side] && kind_of(board[king_square(side)]) != KING)
            return list_of(side) + " does not start with the king";
    }

    const PositionRecord& r = current_record();
    if (r.hash_key != compute_hash_key()) return "the hash key";
    if (r.pawn_key != compute_pawn_key()) return "the pawn key";
    static constexpr const char* whose[2] = {" of the side to move", " of the other side"};
    for (int32_t i = 0; i < 2; ++i) {
        if (r.material[i] != material[i]) return std::string("the material") + whose[i];
        if (r.pst_sum[i] != pst_sum[i]) return std::string("the square-table sum") + whose[i];
        if (r.men[i] != men[i]) return std::string("the count of men") + whose[i];
        if (r.pawns[i] != pawns[i]) return std::string("the count of pawns") + whose[i];
    }
    // An empty string means every check passed.
    return {};
}

void stop_at_position_mismatch(const char* step, const Move* move) {
    const std::string mismatch = position_mismatch();
    if (mismatch.empty()) return;
    // The FEN text of the board is built only once a mismatch has been found.
    char text[MOVE_TEXT_SIZE];
    std::fprintf(stderr, "position mismatch after %s %s, at %s: %s\n", step,
                 move != nullptr ? move_to_string(*move, text) : "a null move", board_text().c_str(), mismatch.c_str());
    std::abort();
}
