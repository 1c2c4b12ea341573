/*
 * Binds each seam to the engine's own function until a test replaces it.
 */
#include "frontend/seams.h"

#include "frontend/xboard.h"
#include "search/think.h"

void (*think_seam)() = think;
void (*line_in_search_seam)(const char* line) = xboard_handle_line_in_search;
