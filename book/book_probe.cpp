#include "book/book.h"

// The book files are opened once the book reader exists; until then the
// engine plays without a book.
void open_books() {}
void close_books() {}
