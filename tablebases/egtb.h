// The engine's side of endgame tablebase probing. The Chess960 build has no
// tablebases: its calls sit behind kHasTablebases and this code is not built.
#pragma once

#include <cstdint>

// Most men of any registered table, kings included; 0 when none.
inline int32_t tb_max_men;

inline constexpr int32_t TB_CACHE_BYTES = 2097152;

void egtb_init();
// Writes the current position's score at search_ply and returns 1 when a
// table knows it, otherwise returns 0 and leaves the score alone.
int32_t egtb_probe(int32_t* score);
