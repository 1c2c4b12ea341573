#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "board/attack.h"
#include "board/board.h"
#include "board/fen.h"

namespace {

constexpr const char* PIECE_LETTERS_FEN = " PNBRQKpnbrqk";

// A placement a set-up may not accept, since every later step relies on one
// king a side, a king that cannot be taken and no pawn on its last rank.
bool placement_is_playable(const uint8_t* squares, int32_t to_move) {
    int32_t kings[2] = {0, 0};
    int32_t men[2] = {0, 0};
    for (int32_t s = A1; s <= H8; ++s) {
        const int32_t code = squares[s];
        if (!is_man(code)) continue;
        ++men[colour_of(code)];
        if (kind_of(code) == KING) ++kings[colour_of(code)];
        if (kind_of(code) == PAWN && (rank_of(s) == 0 || rank_of(s) == 7)) return false;
    }
    if (kings[WHITE] != 1 || kings[BLACK] != 1 || men[WHITE] > 16 || men[BLACK] > 16) return false;

    // The side that has just moved must not stand in check.
    uint8_t saved_board[256];
    std::memcpy(saved_board, board, sizeof board);
    std::memcpy(board, squares, sizeof board);
    int32_t king = 0;
    for (int32_t s = A1; s <= H8; ++s)
        if (board[s] == (to_move == WHITE ? BLACK_KING : WHITE_KING)) king = s;
    const bool capturable = square_attacked_by(king, to_move) != 0;
    std::memcpy(board, saved_board, sizeof board);
    return !capturable;
}

// The en-passant square and the half-move clock that follow the castling
// field: without them a position given in the middle of a game would lose
// a legal capture, or the moves already counted towards the fifty-move draw.
// An en-passant square counts only behind a pawn that can just have made
// its double step; anything that is no number leaves the clock at 0 (EPD
// text has operations there).
void read_en_passant_and_clock(const char* after_side) {
    std::string_view field = fen_field(after_side);  // castling
    field = fen_field(field.data() + field.size());
    PositionRecord& r = position_stack[0];
    if (field.size() == 2 && field[0] >= 'a' && field[0] <= 'h' && field[1] == (side_to_move == WHITE ? '6' : '3')) {
        const int32_t ep = square_of(field[0] - 'a', field[1] - '1');
        const int32_t forward = side_to_move == WHITE ? -16 : 16;  // the pawn's direction of travel
        const int32_t pawn = side_to_move == WHITE ? BLACK_PAWN : WHITE_PAWN;
        if (board[ep] == EMPTY && board[ep - forward] == EMPTY && board[ep + forward] == pawn)
            r.ep_square = static_cast<uint8_t>(ep);
    }
    field = fen_field(field.data() + field.size());
    if (field.empty() || field.size() > 9 || field.find_first_not_of("0123456789") != std::string_view::npos) return;
    r.fifty_counter = static_cast<uint8_t>(std::min(std::atoi(field.data()), 255));
}

}  // namespace

// The board is read into a scratch copy and taken over only when the whole
// text was understood, so a rejected text leaves the previous position intact.
FenResult set_position_from_fen(const char* text) {
    uint8_t squares[256];
    for (int32_t s = 0; s < 256; ++s) squares[s] = is_playing_square(s) ? EMPTY : OFF_BOARD;

    const char* p = text;
    int32_t rank = 7;
    int32_t file = 0;
    while (rank >= 0) {
        const char c = *p;
        if (c == '\0') {
            std::printf("Error in EPD line1\n");
            return FEN_UNREADABLE;
        }
        if (c >= '0' && c <= '9') {
            file += c - '0';
        } else if (c == '/' || c == ' ' || c == ';') {
            --rank;
            file = 0;
        } else if (const char* letter = std::strchr(PIECE_LETTERS_FEN + 1, c)) {
            // Men beyond the h-file are dropped rather than written off the board.
            if (file < 8) squares[square_of(file, rank)] = static_cast<uint8_t>(letter - PIECE_LETTERS_FEN);
            ++file;
        } else {
            std::printf("Error in EPD line2\n");
            return FEN_UNREADABLE;
        }
        ++p;
    }

    const char side = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    if (side != 'w' && side != 'b') {
        std::printf("Error in EPD line3\n");
        return FEN_UNREADABLE;
    }
    const int32_t to_move = side == 'w' ? WHITE : BLACK;
    if (!placement_is_playable(squares, to_move)) return FEN_IMPOSSIBLE;

    std::memcpy(board, squares, sizeof board);
    side_to_move = to_move;
    setup_position_state();
    read_castling_field(p + 1);
    read_en_passant_and_clock(p + 1);
    return FEN_OK;
}
