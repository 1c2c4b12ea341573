/*
 * Passes the turn without moving a man, and steps a table move through the hash key alone. Each
 * pair restores only the ply counters and the side to move, so each unmake or pop must follow its
 * make or push with everything between already undone.
 */
#include "board/board.h"
#include "board/consistency.h"
#include "board/keys.h"
#include "board/make.h"
#include "board/make_steps.h"
#include "board/movegen.h"

void make_null_move() {
    Move* const list = list_start_of_ply();
    // The null ply generates no moves, so the next ply's list starts where this one's would.
    move_list_start[search_ply + 1] = list;
    PositionRecord& old_record = position_stack[game_ply];
    old_record.move_played.from = 0;
    old_record.move_played.gives_check = 0;
    ++game_ply;
    ++search_ply;
    PositionRecord& r = position_stack[game_ply];
    r.ep_square = 0;
    make_steps::carry_record_over(old_record, r);
    // Only the side to move changes, so the hash key differs by the side term alone and the pawn
    // key stays.
    r.hash_key = old_record.hash_key ^ zobrist_side;
    r.pawn_key = old_record.pawn_key;
    side_to_move = 1 - side_to_move;
    if constexpr (kCheckPositions) stop_at_position_mismatch("making", nullptr);
}

void unmake_null_move() {
    side_to_move = 1 - side_to_move;
    --search_ply;
    --game_ply;
    if constexpr (kCheckPositions) stop_at_position_mismatch("unmaking", nullptr);
}

// Follows a table move through the key alone, to look up the position after it.
void push_packed_move_key(PackedMove packed) {
    const uint64_t key = position_stack[game_ply].hash_key;
    ++game_ply;
    position_stack[game_ply].hash_key = update_key_for_packed_move(key, packed);
}

void pop_packed_move_key() { --game_ply; }
