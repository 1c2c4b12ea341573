// The benchmark and the test suites, the batch jobs of the command line.
#pragma once

#include <cstdint>

// The benchmark: one fixed position searched for five minutes.
inline constexpr const char* BENCH_FEN = "r5k/ppp2r1p/3p3b/3Pn/1n2PPp/1P2K1P/PBB1N2q/R2Q3R b";
inline constexpr int32_t BENCH_TIME_MS = 300000;
void run_benchmark();
// Searches every position of a file, one FEN or EPD line each, for the given
// seconds; ends the program with status 1 when the file or the time is
// missing (null), the time is no positive number, or the file cannot be
// opened (a directory cannot).
void run_test_suite(const char* file_name, const char* seconds_text);
// The time per move of a test suite in milliseconds, from a decimal number of
// seconds; 0 when the text is no such number or the time is not positive or
// does not fit.
int32_t test_suite_time_ms(const char* seconds_text);
