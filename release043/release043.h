// What only release 0.4.3 has: its exchange table read from "data.bin" and
// the command that mirrors the position.
#pragma once

#include <cstdint>
#include <span>

// Reads the run-length coded exchange table from "data.bin" in the working
// directory, or else beside the program; ends the program when there is no
// such file, it is not a regular file or it does not read whole up to its
// end marker.
void load_exchange_table();

// Decodes (count, value) pairs up to a count of 255 into dst; output beyond
// dst is dropped, so no stream can write past the table.
void rle_decode(const uint8_t* src, std::span<uint8_t> dst);

// Replaces the position by its colour-reversed image with the other side to
// move; each side takes over the other's castling rights.
void mirror_position();
