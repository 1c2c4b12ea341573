// Texts of the thinking lines: the principal variation in SAN, and clock
// times.
#pragma once

#include <cstdint>

// Room for the longest PV text, continuation lines included.
inline constexpr int32_t PV_SAN_TEXT_SIZE = 4096;
// The SAN text of the last line reported, on one line: the ICS report after
// the engine's move shows it.
inline char pv_san_text[PV_SAN_TEXT_SIZE];

// A PV text on one line, or broken for the console before a move that would
// carry a line past 43 columns, each further line indented under the first
// move.
enum class PvLayout : int32_t { ONE_LINE, CONSOLE_LINES };

// The SAN text of pv from the current position, each move with its check or
// mate mark and a blank. Every move is made and taken back again, so the
// position is left as it was.
char* pv_to_san(PvLayout layout, char* buffer);

// Room for the longest clock text.
inline constexpr int32_t TIME_TEXT_SIZE = 32;

// Clock text: s.cc under a minute, m:ss under an hour, h:mm:ss beyond.
char* format_time(int64_t ms, char* buffer);
