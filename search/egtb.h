// The engine's side of endgame tablebase probing.
#pragma once

void egtb_init();
