#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/frontend.h"

// Until the xboard front end exists the loop only sets up a game and waits
// for "quit" or the end of input.
void game_loop() {
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    new_game();
    char line[256];
    while (std::fgets(line, sizeof line, stdin) != nullptr)
        if (std::strncmp(line, "quit", 4) == 0) break;
    std::exit(0);
}
