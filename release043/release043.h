// What only release 0.4.3 has.
#pragma once

// Replaces the position by its colour-reversed image, the other side to move.
void mirror_position();
