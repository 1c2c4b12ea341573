// Start-up of the program.
#pragma once

void init_engine();
