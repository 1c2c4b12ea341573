#include <cstddef>
#include <cstring>

#include "board/board.h"
#include "board/consistency.h"
#include "board/make.h"
#include "board/make_steps.h"
#include "board/precondition.h"

namespace {

// The paths take the records as arguments: worked out in place from
// game_ply, their addresses would be worked out again at every use.
template <make_steps::Ordinary O>
[[gnu::noinline]] void make_ordinary_move(const Move& m, const PositionRecord& old_record, PositionRecord& r) {
    make_steps::make_ordinary<O>(m, old_record, r);
}

// Castlings and en-passant captures are rare: out of line, so that the
// ordinary move's path keeps its registers.
[[gnu::noinline]] void make_special_move(const Move& m, const PositionRecord& old_record, PositionRecord& r) {
    make_steps::update_keys(m, r, old_record);
    make_steps::carry_record_over(old_record, r);
    if (m.kind == KIND_EN_PASSANT)
        make_steps::make_en_passant(m, r);
    else
        make_steps::make_castling(castling_of(m.kind), r);
    r.ep_square = 0;
}

[[gnu::noinline]] void unmake_special_move(const Move& m) {
    if (m.kind == KIND_EN_PASSANT)
        make_steps::unmake_en_passant(m);
    else
        make_steps::unmake_castling(castling_of(m.kind));
}

}  // namespace

void make_move(const Move& move) {
    check_precondition(is_playing_square(move.from) && is_playing_square(move.to),
                       "make_move takes a move between squares of the board");
    PositionRecord& old_record = position_stack[game_ply];
    PositionRecord& r = (&old_record)[1];
    old_record.move_played = move;
    ++game_ply;
    ++search_ply;
    side_to_move ^= 1;
    using make_steps::Ordinary;
    // What it takes, what it promotes to and its kind, as one test for the
    // commonest move, which has none of them.
    uint32_t changes;
    std::memcpy(&changes, reinterpret_cast<const unsigned char*>(&move) + offsetof(Move, captured), sizeof changes);
    static_assert(offsetof(Move, promotion) == offsetof(Move, captured) + 1 &&
                      offsetof(Move, kind) == offsetof(Move, captured) + 2,
                  "the fields a quiet move leaves empty lie side by side");
    if ((changes & 0xFFFFFFu) == 0) {
        if (make_steps::is_pawn_code(move.piece))
            make_ordinary_move<Ordinary::QuietPawn>(move, old_record, r);
        else
            make_ordinary_move<Ordinary::QuietPiece>(move, old_record, r);
    } else if (move.kind != KIND_NORMAL) {
        make_special_move(move, old_record, r);
    } else if (move.promotion != EMPTY) {
        make_ordinary_move<Ordinary::Promotion>(move, old_record, r);
    } else {
        make_ordinary_move<Ordinary::Capture>(move, old_record, r);
    }
    if constexpr (kCheckPositions) stop_at_position_mismatch("making", &move);
}

void unmake_move(const Move& move) {
    --search_ply;
    side_to_move ^= 1;
    --game_ply;
    if (move.kind == KIND_NORMAL)
        make_steps::unmake_ordinary(move);
    else
        unmake_special_move(move);
    if constexpr (kCheckPositions) stop_at_position_mismatch("unmaking", &move);
}
