#include "book/book.h"

// Until the book builder exists no book is written.
void create_book(const char*, int32_t) {}
