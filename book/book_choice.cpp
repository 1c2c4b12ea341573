#include "book/book.h"

// Until the book reader exists there are no book moves to list.
void print_book_moves() {}
