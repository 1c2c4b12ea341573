// The moves that a protocol line may name: the legal moves of the game
// position, collected once a turn, and the reader of a move's coordinate
// text, which finds it among them.
#pragma once

#include <cstdint>

#include "board/board.h"

inline constexpr int32_t LEGAL_MOVE_LIST_SIZE = 512;
// The legal moves in generation order, ended by an entry whose from square
// is 0.
inline Move legal_move_list[LEGAL_MOVE_LIST_SIZE];
// The board and key of the position whose moves legal_move_list holds: the
// game position, which a move received while a search runs is read against
// although the board then stands on a node of the search.
inline uint8_t legal_list_board[256];
inline uint64_t legal_list_key;
// The last move that parse_move accepted.
inline Move user_move;

// The legal moves of the current position into legal_move_list, with a
// search state made ready (search_ply 0 among it).
void collect_legal_moves();
// 1 when the text names a move of legal_move_list, which is then in
// user_move; otherwise 0, after the legal moves, the board and the hash key
// of their position have been printed.
int32_t parse_move(const char* text);
