// Helpers of the search tests of both releases: what a search must leave
// as it found it, and the iterative deepening in miniature.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "board/board.h"
#include "search/search.h"
#include "search/tt.h"

// Everything a search must leave as it found it. The piece lists hold the
// same men afterwards but not always in the same order, which
// incremental_state_mismatch() checks.
struct SearchState {
    uint8_t board[256];
    int32_t side_to_move, game_ply, search_ply;
    std::vector<PositionRecord> records;

    static SearchState take() {
        SearchState s{};
        std::memcpy(s.board, ::board, sizeof s.board);
        s.side_to_move = ::side_to_move;
        s.game_ply = ::game_ply;
        s.search_ply = ::search_ply;
        s.records.assign(position_stack, position_stack + ::game_ply + 1);
        // The search writes the root's threat slots and the move it makes
        // from there; the rest of the record is the position itself.
        PositionRecord& root = s.records.back();
        root.move_played = Move{};
        std::memset(root.enemy_threat_sq, 0, 12);
        return s;
    }
    bool operator==(const SearchState& o) const {
        return std::memcmp(board, o.board, sizeof board) == 0 &&
               side_to_move == o.side_to_move &&
               game_ply == o.game_ply && search_ply == o.search_ply && records.size() == o.records.size() &&
               std::memcmp(records.data(), o.records.data(), records.size() * sizeof(PositionRecord)) == 0;
    }
};

// MTD(f) at one depth as the driver runs it, without its clock, output and
// generation bumps, so a test sees the search alone.
inline int32_t mtdf(int32_t guess, int32_t depth) {
    mtd_lower = -NO_SCORE;
    mtd_upper = NO_SCORE;
    int32_t beta = guess;
    for (int32_t step = 0; step < 400 && mtd_lower < mtd_upper; ++step) {
        const int32_t v = search(beta, depth, 1);
        if (abort_search) return v;
        if (v >= beta)
            mtd_lower = v;
        else
            mtd_upper = v;
        beta = v == mtd_lower ? v + 1 : v;
    }
    return mtd_lower;
}

struct SearchResult {
    int32_t score;
    Move move;  // the root's table move
};

inline SearchResult search_to(int32_t plies) {
    reset_search();
    int32_t guess = 0;
    for (int32_t d = 1; d <= plies; ++d) {
        iteration_depth = d;
        guess = mtdf(guess, PLY_DEPTH * d);
    }
    const TTSlot* root = tt_probe_key(current_record().hash_key);
    return {guess, root != nullptr ? unpack_move(root->move) : Move{}};
}
