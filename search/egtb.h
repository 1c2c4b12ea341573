// The engine's side of endgame tablebase probing.
#pragma once

#include <cstdint>

// Most men (kings included) of any registered table; 0 when there is none.
inline int32_t tb_max_men;

void egtb_init();
// 1 and the score for the side to move when the position is in a table.
int32_t egtb_probe(int32_t* score);
