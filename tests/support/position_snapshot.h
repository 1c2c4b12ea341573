// What a step must give back as it found it, for the tests of making and
// unmaking moves and of the searches: one snapshot taken before, one after,
// compared whole.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "board/board.h"

// What a snapshot leaves out besides the current record's move_played, which
// the make step writes there. A search keeps the men of each piece list but
// not always their order, and writes the current record's threat slots.
struct LeftOut {
    bool list_order = false;
    bool threat_slots = false;
    bool clocks = false;
    bool operator==(const LeftOut&) const = default;
};

// The board, the side and plies, the game's records up to the current one
// and both piece lists; both snapshots of a comparison leave out the same.
struct PositionSnapshot {
    uint8_t squares[256];
    int32_t side, game, search;
    std::vector<PositionRecord> records;
    std::vector<int32_t> lists[2];
    LeftOut left_out;

    static PositionSnapshot take(LeftOut left_out = {}) {
        PositionSnapshot s{};
        std::memcpy(s.squares, board, sizeof board);
        s.side = side_to_move;
        s.game = game_ply;
        s.search = search_ply;
        s.records.assign(position_stack, position_stack + game_ply + 1);
        PositionRecord& now = s.records.back();
        now.move_played = Move{};
        if (left_out.threat_slots) {
            std::memset(now.enemy_threat_sq, 0, sizeof now.enemy_threat_sq);
            std::memset(now.enemy_threat_val, 0, sizeof now.enemy_threat_val);
            std::memset(now.own_threat_sq, 0, sizeof now.own_threat_sq);
            std::memset(now.own_threat_val, 0, sizeof now.own_threat_val);
        }
        if (left_out.clocks)
            for (PositionRecord& r : s.records) std::memset(r.clock, 0, sizeof r.clock);
        // A broken list may run in a circle: a list longer than the men a
        // side can have is cut there and differs anyway.
        for (int32_t side = 0; side < 2; ++side) {
            for (int32_t q = piece_list[side][1]; q != LIST_END && s.lists[side].size() <= 16; q = piece_list[q][1])
                s.lists[side].push_back(q);
            if (left_out.list_order) std::sort(s.lists[side].begin(), s.lists[side].end());
        }
        s.left_out = left_out;
        return s;
    }

    bool operator==(const PositionSnapshot& o) const {
        return std::memcmp(squares, o.squares, sizeof squares) == 0 && side == o.side && game == o.game &&
               search == o.search && records.size() == o.records.size() &&
               std::memcmp(records.data(), o.records.data(), records.size() * sizeof(PositionRecord)) == 0 &&
               lists[0] == o.lists[0] && lists[1] == o.lists[1] && left_out == o.left_out;
    }
};
