// Endgame tablebase access: the catalogue of tables, their index functions,
// finding and checking the table files, and reading values through a small
// block cache.
//
// A table holds, for one material balance and one side to move, the exact
// distance to mate of every position. Its file is named after the material
// with the stronger side's men first ("kqk", "krkn", "kbnk") and the suffix
// ".nbw" (first side to move) or ".nbb" (second side to move), optionally
// followed by ".emd". Layout, all little-endian:
//   0  "VLTB"           magic
//   4  u16 version      1
//   6  u8  side         0 first side to move, 1 second side to move
//   7  u8  men          kings included
//   8  u8  counts[10]   first side's pawns, knights, bishops, rooks, queens,
//                       then the second side's
//  18  u16 zero
//  20  u32 zero
//  24  u64 entries      the table's index count
//  32  i16 values[entries]
// Values: 0 draw, 32767 - n mate in n moves for the side to move, -32766 + n
// mated in n moves (-32766: mated now), TB_NO_VALUE for an illegal position.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int32_t TB_NO_VALUE = 32767;
inline constexpr int32_t TB_NO_EP = 127;
inline constexpr int32_t TB_MATE_VALUE = 32766;  // mate with the next move
// The longest mate a table may store; larger distances would leave the
// search's mate range, so such entries are taken as damaged.
inline constexpr int32_t TB_MAX_DISTANCE = 500;
inline constexpr int32_t TB_MAX_MEN = 4;

// (first side's squares, second side's squares, en-passant square, invert):
// the lists hold board_to_64 squares at 3 x type + i (type 0 pawn ... 4
// queen) and the king at 15; invert tells that the first list is Black's, so
// the position is mirrored top to bottom into the table's orientation.
using TbIndexFunction = uint64_t (*)(const int32_t* first, const int32_t* second, int32_t ep_square,
                                     int32_t invert);

// Registers the tables found in a directory list separated by ';', ',' or
// ':' (empty: the current directory); returns the most men of any of them.
int32_t tb_init(const char* directories);
void tb_set_cache(void* buffer, size_t size);
// Counters: white pawns, knights, bishops, rooks, queens, then Black's.
// Returns a table id, negated when the table has the colours exchanged; 0
// when there is no table for the material.
int32_t tb_find_by_counters(const int32_t* counters);
int32_t tb_is_registered(int32_t id, int32_t side);
TbIndexFunction tb_index_function(int32_t id, int32_t side);
int32_t tb_probe_value(int32_t id, int32_t side, uint64_t index);

// ---------------------------------------------------------------------------
// The catalogue, shared with the table generator.

inline constexpr int32_t TB_TYPES = 5;  // pawn, knight, bishop, rook, queen
inline constexpr int32_t TB_KING_ENTRY = 15;
inline constexpr int32_t TB_HEADER_SIZE = 32;
inline constexpr int32_t TB_NAME_SIZE = 16;

struct TbMaterial {
    uint8_t count[2][TB_TYPES];  // [first side, second side][type]
};

// Ids run from 1 to tb_table_count().
int32_t tb_table_count();
const TbMaterial& tb_material(int32_t id);
int32_t tb_men(int32_t id);
bool tb_has_pawns(int32_t id);
char* tb_table_name(int32_t id, char* buffer);
uint64_t tb_index_count(int32_t id);
uint64_t tb_index(int32_t id, const int32_t* first, const int32_t* second, int32_t invert);
// The squares of the men for an index, in the table's order: first king,
// first side's men by type, second king, second side's men by type.
void tb_squares_of_index(int32_t id, uint64_t index, int32_t* squares);
void tb_file_header(int32_t id, int32_t side, uint8_t* header);
// True for the values a table may hold.
bool tb_value_is_valid(int32_t value);
