// Move generation: the move stack and the generators of every kind of list.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/precondition.h"

// Room for the longest pseudo-legal list at every ply, plus the slot a
// generator writes before deciding to keep it.
inline constexpr int32_t MOVES_PER_PLY_BOUND = 320;
inline constexpr int32_t MOVE_STACK_SIZE = (MAX_PLY + 1) * MOVES_PER_PLY_BOUND;
inline Move move_stack[MOVE_STACK_SIZE];
inline Move* move_list_start[MAX_PLY + 1];

// Where the list of ply search_ply starts. The ply must be below MAX_PLY:
// the list of the last ply has no next one whose start it could set.
inline Move* list_start_of_ply() {
    check_precondition(static_cast<uint32_t>(search_ply) < static_cast<uint32_t>(MAX_PLY),
                       "move lists are made at plies below MAX_PLY");
    return move_list_start[search_ply];
}

// Each generator fills the list of ply search_ply and sets the start of the
// next one.
void generate_moves();
void generate_captures();
void generate_checks();
void generate_evasions();
void generate_legal_moves();
namespace generation {
class AttackMemo;
}

// The castling moves of the side to move, with their check flags, written
// from out on; returns the end. A caller that has found the side to move
// not in check says so and spares the test; the memo holds the attacks of
// the other side on this position found so far.
Move* generate_castling_moves(Move* out, bool known_not_in_check, generation::AttackMemo& memo);
