#include "fuzz_support.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "board/attack.h"
#include "board/board.h"
#include "board/castling.h"
#include "board/consistency.h"
#include "board/keys.h"
#include "board/make.h"
#include "board/movegen.h"
#include "eval/eval.h"
#include "eval/pawn_hash.h"
#include "frontend/game_loop.h"
#include "frontend/game_setup.h"
#include "frontend/init.h"
#include "frontend/input.h"
#include "search/control.h"
#include "search/search.h"
#include "search/think.h"
#include "search/tt.h"
#include "support/files.h"
#include "support/position_snapshot.h"
#include "variant.h"

namespace {

sigjmp_buf* exit_jump;
int exit_status;
std::filesystem::path scratch_directory;

void remove_scratch_directory() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_directory, ignored);
}

// At a real exit the heap objects of the engine's frames stay reachable from
// the stack to the end of the program. The jump back to ends_program leaves
// those frames to be written over, after which the leak check would take
// the objects for leaks: every word of the frames, saved registers included,
// that points into a heap object keeps that object out of the leak reports.
__attribute__((noinline, no_sanitize("address"))) void keep_objects_of_frames_below(const void* top) {
    volatile char bottom = 0;
    constexpr uintptr_t word = sizeof(void*);
    const uintptr_t end = reinterpret_cast<uintptr_t>(top);
    for (uintptr_t at = (reinterpret_cast<uintptr_t>(&bottom) + word - 1) & ~(word - 1); at + word <= end; at += word)
        __lsan_ignore_object(*reinterpret_cast<void* const*>(at));
}

}  // namespace

// A table larger than this is refused by the allocator, as on a machine with
// less memory, and the engine goes on with a smaller one: whatever size
// "setoption name Hash" asks for, a fuzz run stays within its memory, and
// clearing a table costs little. The book builder's buffer fits.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=32"; }

// The engine ends the program with exit(): on "quit", at the end of its
// input, after a book build and on fatal errors. Inside ends_program this
// exit returns to the target; everywhere else, libFuzzer's own exit
// included, it is the C library's.
extern "C" void exit(int status) noexcept {
    if (exit_jump != nullptr) {
        sigjmp_buf* jump = exit_jump;
        exit_jump = nullptr;
        exit_status = status;
        // Spills the callee-saved registers, which may hold the callers' pointers.
        __builtin_unwind_init();
        keep_objects_of_frames_below(jump);
        siglongjmp(*jump, 1);
    }
    using ExitFunction = void (*)(int);
    reinterpret_cast<ExitFunction>(dlsym(RTLD_NEXT, "exit"))(status);
    __builtin_unreachable();
}

bool ends_program(const std::function<void()>& f, int& status) {
    sigjmp_buf jump;
    exit_jump = &jump;
    if (sigsetjmp(jump, 0) != 0) {
        status = exit_status;
        return true;
    }
    f();
    exit_jump = nullptr;
    return false;
}

void fuzz_fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

void write_file(const char* name, const uint8_t* data, size_t size) {
    if (!write_whole_file(name, {reinterpret_cast<const char*>(data), size}))
        fuzz_fail("cannot write a file in the scratch directory");
}

void write_file(const char* name, const std::string& text) {
    write_file(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

namespace {

// The engine reads its files from the scratch directory, so the paths that
// libFuzzer is given must not depend on the working directory.
char* absolute_path(const char* path) {
    return strdup(std::filesystem::absolute(path).c_str());
}

void make_paths_absolute(int argc, char** argv) {
    constexpr const char* path_flags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict="};
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') {
            argv[i] = absolute_path(argv[i]);
            continue;
        }
        for (const char* flag : path_flags) {
            const size_t length = std::strlen(flag);
            if (std::strncmp(argv[i], flag, length) != 0 || argv[i][length] == '\0') continue;
            const std::string absolute = std::string(flag) + std::filesystem::absolute(argv[i] + length).string();
            argv[i] = strdup(absolute.c_str());
        }
    }
}

void start_engine() {
    char pattern[] = "/tmp/veltrun-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) fuzz_fail("cannot make a scratch directory");
    scratch_directory = made;
    std::atexit(remove_scratch_directory);
#ifdef VELTRUN_FUZZ_DATA_BIN
    std::filesystem::copy_file(VELTRUN_FUZZ_DATA_BIN, scratch_directory / "data.bin");
#endif
    std::filesystem::current_path(scratch_directory);
    // The engine talks a lot; libFuzzer reports on standard error.
    const int null_output = open("/dev/null", O_WRONLY);
    dup2(null_output, STDOUT_FILENO);
    close(null_output);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    init_zobrist();
    init_engine();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    make_paths_absolute(*argc, *argv);
    start_engine();
    return 0;
}

// A search reads one line of its input a poll and, once the input is all
// read, its end, which ends the session: every search, the benchmark's five
// minutes included, is bounded by the input's length. A book built from a
// file named with a path may read a device without end.
bool session_fits(const std::string& input) {
    if (input.size() > 8192) return false;
    for (size_t start = 0; start <= input.size();) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        const std::string_view line(input.data() + start, end - start);
        if (line.starts_with("create-") && line.find('/') != line.npos) return false;
        start = end + 1;
    }
    return true;
}

void run_session(const std::string& input) {
    // Every session has a pipe of its own, closed once its input is in, and
    // a reader started afresh, which sees neither the rest of the last
    // session's input nor its end.
    int fds[2];
    if (pipe(fds) != 0 || dup2(fds[0], STDIN_FILENO) != STDIN_FILENO) fuzz_fail("cannot make the input pipe");
    close(fds[0]);
    reset_input_reader();
    // Until the session sets a time control of its own, a search ends at
    // its first poll after the first iteration: the searches' length depends
    // on the input, not on a clock.
    const std::string text = "st 0\n" + input;
    // The pipe holds 64 KB: the session is all there before the engine starts.
    if (text.size() > 60000 || write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        fuzz_fail("session input does not fit the pipe");
    close(fds[1]);
    int status = 0;
    ends_program(game_loop, status);
    // A book build that makes no book ends the program with status 1, so
    // that a script can tell; nothing else may.
    const bool builds_book = text.find("\ncreate-") != std::string::npos;
    if (status != 0 && !(status == 1 && builds_book)) fuzz_fail("a session ends the program with a failure status");
    // The engine may have ended inside a search, on a node whose last move
    // was not yet found illegal: back to the root, as an abort does.
    unwind_to_root();
    check_position();
    // Books built during the session are gone before the next one.
    for (const auto& entry : std::filesystem::directory_iterator(scratch_directory))
        if (entry.path().filename() != "data.bin") std::filesystem::remove_all(entry.path());
}

// ---------------------------------------------------------------------------
// Position checks

namespace {

// What a move's unmaking and a search must give back: the search writes the
// root's threat slots, keeps the men of each list but not their order, and
// check_search sets the clocks itself.
PositionSnapshot snapshot() {
    return PositionSnapshot::take({.list_order = true, .threat_slots = true, .clocks = true});
}

void check_castling_rights() {
    for (const Castling& c : castlings())
        if ((current_record().castling_lost & c.kind) == 0 &&
            (board[c.king_from] != c.king || board[c.rook_from] != c.rook))
            fuzz_fail("a castling right without its king and rook");
}

}  // namespace

void check_position() {
    const std::string mismatch = position_mismatch();
    if (!mismatch.empty()) fuzz_fail(("the position's incremental state disagrees with its board: " + mismatch).c_str());
    int32_t kings[2] = {0, 0};
    for (int32_t s = A1; s <= H8; ++s) {
        const int32_t code = board[s];
        if (!is_man(code)) continue;
        if (kind_of(code) == KING) ++kings[colour_of(code)];
        if (kind_of(code) == PAWN && (rank_of(s) == 0 || rank_of(s) == 7)) fuzz_fail("a pawn on its last rank");
    }
    if (kings[WHITE] != 1 || kings[BLACK] != 1) fuzz_fail("a side without exactly one king");
    const PositionRecord& r = current_record();
    if (r.ep_square != 0 && (!is_playing_square(r.ep_square) || board[r.ep_square] != EMPTY ||
                             rank_of(r.ep_square) != (side_to_move == WHITE ? 5 : 2)))
        fuzz_fail("an en-passant square no pawn can have passed");
    if (in_check(1 - side_to_move) != 0) fuzz_fail("the side that has moved stands in check");
    check_castling_rights();
}

namespace {

bool same_move(const Move& a, const Move& b) {
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion && a.kind == b.kind;
}

std::vector<Move> list_of_ply() {
    return std::vector<Move>(move_list_start[search_ply], move_list_start[search_ply + 1]);
}

// The moves of a list that do not leave the mover's king in check.
std::vector<Move> legal_ones(const std::vector<Move>& moves) {
    std::vector<Move> legal;
    for (const Move& m : moves) {
        const int32_t mover = side_to_move;
        make_move(m);
        if (in_check(mover) == 0) legal.push_back(m);
        unmake_move(m);
    }
    return legal;
}

bool same_moves(const std::vector<Move>& a, const std::vector<Move>& b) {
    if (a.size() != b.size()) return false;
    for (const Move& m : a) {
        bool found = false;
        for (const Move& n : b) found = found || same_move(m, n);
        if (!found) return false;
    }
    return true;
}

}  // namespace

void check_moves() {
    check_position();
    const PositionSnapshot before = snapshot();
    generate_legal_moves();
    const std::vector<Move> legal = list_of_ply();
    generate_moves();
    if (!same_moves(legal_ones(list_of_ply()), legal)) fuzz_fail("the legal moves differ from the generated ones");
    if (in_check(side_to_move) != 0) {
        generate_evasions();
        if (!same_moves(legal_ones(list_of_ply()), legal)) fuzz_fail("the evasions differ from the legal moves");
    }
    for (const Move& m : legal) {
        make_move(m);
        search_ply = 0;
        check_position();
        if ((m.gives_check != 0) != (in_check(side_to_move) != 0)) fuzz_fail("a move's check flag is wrong");
        evaluate();
        generate_captures();
        generate_moves();
        unmake_move(m);
        search_ply = 0;
        if (!(snapshot() == before)) fuzz_fail("unmaking a move does not restore the position");
    }
}

void check_search(int32_t depth, bool with_book) {
    const PositionSnapshot before = snapshot();
    for (TimeControl& clock : current_record().clock) clock = TimeControl{TC_FIXED_DEPTH, 0, 0, depth, 0};
    batch_run = 1;
    use_own_book = with_book ? 1 : 0;
    ponder_state = PONDER_NONE;
    analyze_mode = 0;
    infinite_search = 0;
    think();
    batch_run = 0;
    if (!(snapshot() == before)) fuzz_fail("a search leaves another position");
    generate_legal_moves();
    const std::vector<Move> legal = list_of_ply();
    if (legal.empty() != (pv_length == 0)) fuzz_fail("a search finds no move where there is one, or one where there is none");
    bool found = legal.empty();
    for (const Move& m : legal) found = found || same_move(m, pv[0]);
    if (!found) fuzz_fail("the move of a search is not legal");
}
