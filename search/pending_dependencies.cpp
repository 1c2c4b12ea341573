// Weak stand-ins for the move generators and the evaluation services the
// search calls, so that the engine links until those land; the real
// definitions replace them without any change here.
#include "board/board.h"
#include "eval/eval.h"

[[gnu::weak]] void generate_moves() { move_list_start[search_ply + 1] = move_list_start[search_ply]; }
[[gnu::weak]] void generate_captures() { move_list_start[search_ply + 1] = move_list_start[search_ply]; }
[[gnu::weak]] void generate_checks() { move_list_start[search_ply + 1] = move_list_start[search_ply]; }
[[gnu::weak]] void generate_evasions() { move_list_start[search_ply + 1] = move_list_start[search_ply]; }
[[gnu::weak]] void generate_legal_moves() { move_list_start[search_ply + 1] = move_list_start[search_ply]; }
[[gnu::weak]] void find_threatened_pieces() {}
[[gnu::weak]] int32_t estimate_move_gain(const Move*) { return 0; }
[[gnu::weak]] int32_t see(int32_t, int32_t) { return 0; }
