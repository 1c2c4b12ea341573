// Text files read line by line.
#pragma once

#include <cstdint>
#include <cstdio>

// Room for one line of a text file (a test suite, veltrun.ini) with its line
// end; a longer line is still read whole, only the text beyond this room is
// dropped.
inline constexpr int32_t INPUT_LINE_SIZE = 16384;

// Reads the next line of a text file into line (size characters), with its
// line end; a longer line is still read whole, only the text beyond the room
// is dropped. 0 at the end of the file when nothing was left to read.
int32_t read_file_line(std::FILE* file, char* line, int32_t size);
