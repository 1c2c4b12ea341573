#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opened without waiting, since opening a FIFO for reading would wait for a
// writer; the status of what was opened then decides, and a regular file
// reads as usual once the flag is cleared.
FileOpening open_regular_file(const char* path, std::FILE** file, LinkRule links) {
    *file = nullptr;
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == LINKS_REFUSED ? O_NOFOLLOW : 0);
    const int fd = open(path, flags);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FILE_MISSING : FILE_FAILED;
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        const int fault = errno;
        close(fd);
        errno = fault;
        return FILE_FAILED;
    }
    if (!S_ISREG(status.st_mode)) {
        close(fd);
        return FILE_NOT_REGULAR;
    }
    const int status_flags = fcntl(fd, F_GETFL);
    if (status_flags < 0 || fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK) != 0 ||
        (*file = fdopen(fd, "r")) == nullptr) {
        const int fault = errno;
        close(fd);
        errno = fault;
        return FILE_FAILED;
    }
    return FILE_OPENED;
}

std::FILE* open_text_file(const char* path) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return nullptr;
    struct stat status {};
    if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

std::FILE* create_file_afresh(const char* path) {
    if (unlink(path) != 0 && errno != ENOENT) return nullptr;
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "w");
    if (file == nullptr) close(fd);
    return file;
}
