// The configuration file.
#pragma once

// Reads veltrun.ini from the working directory, if there is one.
void read_config();
