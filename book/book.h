// Opening books: the files book.bin and tbook.bin, probing and choosing.
#pragma once

void open_books();
