// What the castling tests share: the castlings in a generated list, a
// castling found by its kind, and a record of everything a move must give back.
#pragma once

#include <cstring>
#include <vector>

#include "board/board.h"
#include "board/movegen.h"
#include "support/positions.h"

inline std::vector<Move> castlings_in(const std::vector<Move>& moves) {
    std::vector<Move> castlings;
    for (const Move& m : moves)
        if (is_castling(m)) castlings.push_back(m);
    return castlings;
}

// The legal castling of that kind, or a move with from 0 when there is none.
inline Move legal_castling(int32_t kind) {
    for (const Move& m : generated(generate_legal_moves))
        if (m.kind == kind) return m;
    return Move{};
}

// The board, the side and plies, the current record but for its move_played,
// and both piece lists in their order.
struct PositionImage {
    uint8_t squares[256];
    int32_t side;
    int32_t game;
    int32_t search;
    PositionRecord record;
    std::vector<int32_t> lists[2];

    static PositionImage now() {
        PositionImage p{};
        std::memcpy(p.squares, board, sizeof board);
        p.side = side_to_move;
        p.game = game_ply;
        p.search = search_ply;
        p.record = current_record();
        p.record.move_played = Move{};
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t s = piece_list[side][1]; s != LIST_END && p.lists[side].size() < 17; s = piece_list[s][1])
                p.lists[side].push_back(s);
        return p;
    }

    bool operator==(const PositionImage& o) const {
        return std::memcmp(squares, o.squares, sizeof squares) == 0 && side == o.side && game == o.game &&
               search == o.search && std::memcmp(&record, &o.record, sizeof record) == 0 && lists[0] == o.lists[0] &&
               lists[1] == o.lists[1];
    }
};

