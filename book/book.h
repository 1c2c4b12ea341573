// Opening books: the files book.bin and tbook.bin, probing and choosing.
#pragma once

#include <cstdint>

void open_books();
void close_books();

// Lists the book moves of the current position on one line.
void print_book_moves();

// Builds book.bin from a PGN file (tournament 0) or tbook.bin from a file
// of annotated move lines (tournament 1).
void create_book(const char* file_name, int32_t tournament);
