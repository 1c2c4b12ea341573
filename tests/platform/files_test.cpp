/*
 * Tests the platform file helpers on real filesystem objects made in a fresh temporary directory
 * per test: regular files, links, a dangling link, a FIFO, a device and a directory.
 * open_regular_file is checked for the outcome it reports for each kind and link rule, for nulling
 * its output on failure, and for the errno of a refused link. open_text_file is checked for
 * reading a FIFO that has a writer and for refusing a directory. create_file_afresh is checked for
 * replacing whatever stands under a name while leaving a link's target alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the X's in place, so the pattern has to be a writable array rather than
        // a string literal.
        char pattern[] = "/tmp/veltrun-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // remove_all removes links without following them, so /dev/zero, /dev/full and other link
    // targets are left alone.
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// A file that cannot be opened reads as an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only a regular file, or a link to one, is opened; a FIFO is refused at
// once instead of waiting for a writer, and so is a device.
TEST_F(FilesTest, OpensOnlyRegularFiles) {
    std::ofstream(path("file")) << "text";
    // The link's relative target resolves inside the test directory.
    fs::create_symlink("file", path("link"));
    fs::create_symlink("/dev/zero", path("device"));
    // The dangling link names something never created, so following it finds nothing and the
    // expected outcome is FILE_MISSING.
    fs::create_symlink("nothing", path("dangling"));
    fs::create_directory(path("directory"));
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
    const struct {
        const char* name;
        LinkRule links;
        FileOpening expected;
    } cases[] = {
        {"file", LINKS_FOLLOWED, FILE_OPENED},      {"file", LINKS_REFUSED, FILE_OPENED},
        {"link", LINKS_FOLLOWED, FILE_OPENED},      {"link", LINKS_REFUSED, FILE_FAILED},
        {"fifo", LINKS_FOLLOWED, FILE_NOT_REGULAR}, {"device", LINKS_FOLLOWED, FILE_NOT_REGULAR},
        {"directory", LINKS_FOLLOWED, FILE_NOT_REGULAR}, {"missing", LINKS_FOLLOWED, FILE_MISSING},
        {"dangling", LINKS_FOLLOWED, FILE_MISSING}, {"file/below", LINKS_FOLLOWED, FILE_MISSING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.links == LINKS_REFUSED ? ", links refused" : ""));
        // Starting from a non-null pointer means a call that fails without storing nullptr is
        // caught.
        std::FILE* file = stdin;  // to see it cleared
        EXPECT_EQ(open_regular_file(path(c.name).c_str(), &file, c.links), c.expected);
        if (c.expected != FILE_OPENED) {
            EXPECT_EQ(file, nullptr);
            continue;
        }
        ASSERT_NE(file, nullptr);
        char text[8] = {};
        // Eight bytes are asked for but only the four of "text" exist, and the zeroed buffer keeps
        // the result terminated for EXPECT_STREQ.
        EXPECT_EQ(std::fread(text, 1, sizeof text, file), 4u);
        EXPECT_STREQ(text, "text");
        std::fclose(file);
    }
    std::FILE* file = nullptr;
    // errno is read right after this call, with no other library call in between that could change
    // it.
    open_regular_file(path("link").c_str(), &file, LINKS_REFUSED);
    EXPECT_EQ(errno, ELOOP);
}

// A text file opens as fopen opens it, a FIFO with a writer included; a
// directory, which fopen opens and which then reads as an empty file, does not.
TEST_F(FilesTest, OpensTextFilesButNoDirectory) {
    std::ofstream(path("file")) << "text";
    fs::create_directory(path("directory"));
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
    // Opening a FIFO for reading waits for a writer, so a child process writes to it; _exit then
    // skips the parent's test teardown in the child.
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        std::ofstream(path("fifo")) << "text";
        _exit(0);
    }
    for (const char* name : {"file", "fifo"}) {
        SCOPED_TRACE(name);
        std::FILE* file = open_text_file(path(name).c_str());
        ASSERT_NE(file, nullptr);
        char text[8] = {};
        EXPECT_EQ(std::fread(text, 1, sizeof text, file), 4u);
        EXPECT_STREQ(text, "text");
        std::fclose(file);
    }
    int status = 0;
    // Reaps the writer once both reads are done.
    EXPECT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_EQ(open_text_file(path("directory").c_str()), nullptr);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(open_text_file(path("missing").c_str()), nullptr);
}

// Whatever stood under the name goes, and what a link led to stays as it was.
TEST_F(FilesTest, CreatesFilesAfresh) {
    std::ofstream(path("target")) << "kept";
    std::ofstream(path("old")) << "old contents";
    fs::create_symlink("target", path("link"));
    // Writes to /dev/full fail, so writing through this link instead of replacing it would make
    // fputs or fclose fail.
    fs::create_symlink("/dev/full", path("device"));
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
    for (const char* name : {"new", "old", "link", "device", "fifo"}) {
        SCOPED_TRACE(name);
        std::FILE* file = create_file_afresh(path(name).c_str());
        ASSERT_NE(file, nullptr);
        EXPECT_GE(std::fputs("fresh", file), 0);
        EXPECT_EQ(std::fclose(file), 0);
        // symlink_status does not follow links, so this shows the name itself now holds a regular
        // file and not the old link or FIFO.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path(name))));
        EXPECT_EQ(contents(path(name)), "fresh");
    }
    // The file the replaced link pointed to still holds its own contents.
    EXPECT_EQ(contents(path("target")), "kept");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    // A directory is not removed.
    fs::create_directory(path("directory"));
    EXPECT_EQ(create_file_afresh(path("directory").c_str()), nullptr);
    EXPECT_TRUE(fs::is_directory(path("directory")));
}

}  // namespace
