// The engine's use of the operating system's files: the files it reads by
// name open only when they are regular files, and the files it writes for
// itself are made new. Nothing here uses the rest of the engine.
#pragma once

#include <cstdint>
#include <cstdio>

enum FileOpening : int32_t {
    FILE_OPENED,
    FILE_MISSING,      // nothing under the name
    FILE_NOT_REGULAR,  // a directory, FIFO, device or socket: left unopened
    FILE_FAILED,       // it could not be opened; errno says why
};

enum LinkRule : int32_t {
    LINKS_FOLLOWED,  // users link their tables and books
    LINKS_REFUSED,   // a file of the engine's own is never a link
};

// Opens a file for reading when it is a regular file, without ever waiting
// on a FIFO or a device, and puts it into *file (null otherwise). A refused
// link reads as FILE_FAILED (errno ELOOP).
FileOpening open_regular_file(const char* path, std::FILE** file, LinkRule links = LINKS_FOLLOWED);

// Opens a text file for reading as fopen does, a FIFO included, but never a
// directory: one opens here for reading and then reads as an empty file.
// Null when it cannot be opened (errno EISDIR for a directory).
std::FILE* open_text_file(const char* path);

// Creates a file for writing afresh: whatever stands under the name is
// removed first, and a link put there meanwhile is never followed. Null
// when it cannot be created.
std::FILE* create_file_afresh(const char* path);
