// The table generator: exact distance-to-mate tables by retrograde analysis
// over every placement of the men (64^n positions per side to move), written
// in the engine's table format with its symmetry-reduced index.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/attack.h"
#include "board/movegen.h"
#include "tablebases/tablebases.h"

inline constexpr int32_t KING_TYPE = 5;  // men types: 0 pawn ... 4 queen, 5 king

// A placement of the men of one table. Colour 0 is the table's first side
// and moves up the board.
struct Men {
    int32_t count;
    int8_t square[TB_MAX_MEN];
    int8_t type[TB_MAX_MEN];
    int8_t colour[TB_MAX_MEN];
};

// A table over the full placement index: digit i (6 bits) is man i's square.
struct GenTable {
    int32_t id;
    Men layout;                   // types and colours in table order
    std::vector<int16_t> value[2];  // by side to move
    double seconds;  // its own generation, without the tables it needed
};

// ---------------------------------------------------------------------------
// Board geometry and moves (moves.cpp)

inline constexpr int32_t MAX_GEN_MOVES = 128;

struct GenMove {
    int8_t man;
    int8_t to;
    int8_t captured;   // index of the captured man, or -1
    int8_t promotion;  // new type, or -1
};

void init_geometry();
uint64_t occupancy(const Men& men);
bool square_attacked(const Men& men, uint64_t occupied, int32_t square, int32_t by_colour, int32_t skip_man);
bool in_check(const Men& men, int32_t colour);
// Pseudo-legal moves of a colour.
int32_t generate_moves(const Men& men, int32_t colour, GenMove* moves);
// The position after a move, without the captured man.
Men apply_move(const Men& men, const GenMove& move);
// Squares from which a man could have come by a non-capturing move
// (for a pawn: its pushes, never a promotion).
int32_t origins_of(const Men& men, uint64_t occupied, int32_t man, int8_t* squares);

// ---------------------------------------------------------------------------
// Generation (generate.cpp)

// A placement's index in a generated table.
uint64_t full_index(const Men& men);
bool table_supported(int32_t id);
// How many tables generating these makes: they and every table their
// captures and promotions lead to, each once.
int32_t tables_to_make(const std::vector<int32_t>& ids);
// Generates the table and every table it depends on, once each, handing each
// to table_finished as soon as it is made.
const GenTable& generated_table(int32_t id);
// The value of any position of at most TB_MAX_MEN men, side to move given.
int32_t lookup_value(const Men& men, int32_t side);

// ---------------------------------------------------------------------------
// The run (main.cpp)

// Takes each table as it is finished, those it needed before it: written at
// once, a late failure of a long run loses only the table in hand.
void table_finished(const GenTable& table);

// ---------------------------------------------------------------------------
// Output (output.cpp)

// Whether tables can be written into the directory, found out by writing a
// file there; says why not on standard error.
bool directory_writable(const char* directory);
// Writes the two files of a generated table; false, said on standard error,
// on an output error.
bool write_table(const GenTable& table, const char* directory);
// Prints its time, its won, drawn and lost positions and its longest mate.
void print_summary(const GenTable& table);
