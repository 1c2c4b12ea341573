// Opening books: the files book.bin and tbook.bin, probing them for the
// current position, choosing and listing book moves, and building the files
// from game collections and annotated lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "board/board.h"
#include "platform/files.h"

// ---------------------------------------------------------------------------
// File formats

// book.bin: key, move code. tbook.bin: key, move code, weight. All fields are
// 32-bit little-endian; records ascend by key (unsigned), and the records of
// one position follow each other by descending weight.
inline constexpr int32_t BOOK_RECORD_SIZE = 8;
inline constexpr int32_t TBOOK_RECORD_SIZE = 12;

inline constexpr const char* BOOK_FILE_NAME = "book.bin";
inline constexpr const char* TBOOK_FILE_NAME = "tbook.bin";

// A BookMoveCode: from (0-63) in bits 0-6, to in bits 7-13, the moving man's
// code shifted left by 14 and the promotion code shifted left by 17 (the two
// overlap in bit 17, which a pawn's code leaves clear). Readers decode the
// squares, and the promotion where the move is one.
inline constexpr int32_t BOOK_TO_SHIFT = 7;
inline constexpr int32_t BOOK_PIECE_SHIFT = 14;
inline constexpr int32_t BOOK_PROMOTION_SHIFT = 17;
inline constexpr uint32_t BOOK_SQUARE_MASK = 127;
inline constexpr uint32_t BOOK_PROMOTION_MASK = 15;

// The book key of a position: the high word of its 64-bit key.
constexpr uint32_t book_key(uint64_t hash_key) { return static_cast<uint32_t>(hash_key >> 32); }

uint32_t pack_book_move(const Move& move);
// The board square named by the from (shift 0) or to (shift BOOK_TO_SHIFT)
// field of a move code; 0 when the field names no square.
int32_t book_code_square(uint32_t code, int32_t shift);
// The promotion piece a move code names, or EMPTY where it names none.
int32_t book_code_promotion(uint32_t code);

// Little-endian fields of book records, one byte at a time.
void write_record_bytes(std::FILE* file, uint32_t value, int32_t byte_count);
bool read_record_bytes(std::FILE* file, uint32_t* value, int32_t byte_count);

// ---------------------------------------------------------------------------
// Opening and probing

inline std::FILE* book_file;
inline std::FILE* tbook_file;
inline int32_t book_available;
inline int32_t tbook_available;
inline int64_t book_size;
inline int64_t tbook_size;
inline uint32_t book_first_key;
inline uint32_t book_last_key;
inline uint32_t tbook_first_key;
inline uint32_t tbook_last_key;

// Searches in a row since the last set-up, "force", "analyze", "undo" or
// "remove" that found no book move; past four the search asks no more.
inline int32_t book_miss_count;

// Room of the search's arrays, and of the "bk" listing's.
inline constexpr int32_t BOOK_SEARCH_MOVES = 64;
inline constexpr int32_t BOOK_LIST_MOVES = 100;

void open_books();
void close_books();
// Fills at most `capacity` entries of each array with the records of the
// current position: -n for n tournament records (codes and weights), n for
// n normal records (codes only), 0 for none.
int32_t probe_book(uint32_t* moves, int32_t* weights, int32_t capacity = BOOK_SEARCH_MOVES);

// ---------------------------------------------------------------------------
// Choosing and listing

// Turns one of the probed records into a copy of a legal move of the current
// position; returns 1, or 0 (move untouched) when no record names a legal move.
// A record names a move by its squares and, for a promotion, by the piece
// it stores; a promotion record that stores none means the queen.
bool book_record_matches(const Move& move, uint32_t code);
int32_t choose_book_move(Move* move, const uint32_t* moves, const int32_t* weights, int32_t count);
void print_book_move(uint32_t code);
void print_book_moves();

// ---------------------------------------------------------------------------
// Building

struct BookEntry {
    uint32_t key_lo;
    uint32_t key_hi;
    uint32_t move;
    int32_t weight;
};

inline constexpr int32_t BOOK_ENTRY_SIZE = 16;  // in the temporary files
inline constexpr int32_t BOOK_ENTRY_CAPACITY = 1000000;
// Only the opening of every game or line goes into a book.
inline constexpr int32_t BOOK_MAX_PLIES = 44;
// Token buffers hold 139 characters and the terminator; no SAN move is
// anywhere near as long, so a longer token is refused as no move.
inline constexpr int32_t BOOK_TOKEN_SIZE = 140;

// Weights of a move by the winner, by either side in a draw, by the loser,
// and for any other result.
inline constexpr int32_t result_weights[4] = {6, 3, 1, 1};
// Weights of a move annotated "!!", "!", not annotated, and "?".
inline constexpr int32_t annotation_weights[4] = {3, 2, 1, 0};

inline std::vector<BookEntry> book_entries;
inline int32_t book_entry_count;
inline int64_t book_position_count;
inline int32_t book_tournament;
inline int32_t white_result_weight;
inline int32_t black_result_weight;
// Set by read_pgn_result when the game's tags set up a position of their own
// (a FEN tag, or SetUp "1"); read_pgn_game leaves such a game out and counts
// it in book_set_up_games.
inline int32_t pgn_set_up_game;
inline int64_t book_set_up_games;
// Set when a temporary file could not be written: the build stops, and no
// book is written from incomplete entries.
inline int32_t book_build_failed;

// True when the book file was written and holds at least one move; false
// when the input could not be read, a file could not be written, or the
// book came out empty.
bool create_book(const char* file_name, int32_t tournament);
// Turns the temporary file into the book file, replacing an earlier book
// only with a whole one that holds at least one move; true when a book
// with a move was written.
bool write_book_from_temporary();
int32_t book_min_weight();
bool compare_book_entries(const BookEntry& a, const BookEntry& b);
bool compare_book_weights(const BookEntry& a, const BookEntry& b);
// Merges the buffer into the temporary file and empties it. When the merged
// file cannot be written the temporary file stays as it was and
// book_build_failed is set.
void flush_book_entries();
// Puts the move that led to the current position into the buffer, with the
// key of the position it was played in, and flushes a full buffer.
void add_book_entry(int32_t weight);

// The temporary file that the flushes merge into, in key order, and its
// merge partner, which a merge writes before it takes the temporary file's
// place.
const char* book_temporary_name();
const char* book_merge_partner_name();
// The temporary files are the build's own, made afresh by it: a link under
// their names, or anything that is not a regular file, is not read (a link
// to a device could be read without end).
FileOpening open_book_temporary(std::FILE** file);
// The next entry of a temporary file; false at its end, where a part entry
// also ends it.
bool read_book_entry(std::FILE* file, BookEntry* entry);

int32_t read_pgn_result(std::FILE* input);
// Reads a game's moves, skipping move numbers, comments in braces and after
// ";", variations and glyphs; the game ends at a token that is no legal move.
void read_pgn_game(std::FILE* input);
int32_t skip_to_move_number(std::FILE* input);
// Reads one annotated line, and the ones that follow when a broken line ran
// into the next line's start; returns how many lines it read.
int32_t read_tbook_line(std::FILE* input);
int32_t add_book_move(const char* token);
int32_t add_tbook_move(const char* token);
