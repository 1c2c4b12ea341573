// What the fuzz targets share: the engine started as the program starts it,
// before the first input, in a scratch directory of the target's own with
// standard output thrown away; runs that may end the program; whole sessions over standard input;
// and the checks that every position the engine stands on must pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The transposition table's size in MB with which every run restarts the
// engine (restart_engine_state): clearing the default table would cost more
// than most runs, and no input depends on its size.
inline constexpr int32_t FUZZ_TABLE_MB = 1;

// Runs f. When f ends the program (the engine's exit on "quit", at the end of
// input or on a fatal error) the run returns true with the exit status
// instead of ending the fuzzer. What the engine's frames held on the heap
// then stays allocated, as it would until the end of the program.
bool ends_program(const std::function<void()>& f, int& status);

// Runs the game loop on the given input, fed through standard input as a
// GUI would send it, after "st 0" (so that searches are short unless the
// input asks for long ones), until the engine ends the program, by a "quit"
// of the input or at its end; it must end with status 0 and leave a sound
// game position.
void run_session(const std::string& input);
// Whether a session input can be run to its end in bounded time; see
// session_fits.
bool session_fits(const std::string& input);

void write_file(const char* name, const uint8_t* data, size_t size);
void write_file(const char* name, const std::string& text);

// Aborts with the message, so that libFuzzer keeps the input.
[[noreturn]] void fuzz_fail(const char* what);

// The position is sound: its incremental state agrees with the board
// (position_mismatch), each side has one king, no pawn stands on a last
// rank, the side that has moved is not in check, and the en-passant square
// and castling rights fit the board.
void check_position();
// Every legal move is made and unmade, each leaving a sound position and
// restoring the one before exactly; the moves' own move lists are made too.
void check_moves();
// A search of the given depth that reads no input, from the current
// position, asking the opening book first or not: its move is legal and the
// position is the same afterwards.
void check_search(int32_t depth, bool with_book = false);
