#include "board/attack.h"
#include "board/board.h"
#include "board/castling.h"
#include "board/fen.h"
#include "board/movegen.h"
#include "board/status.h"

int32_t unusable_castling_rights() {
    int32_t unusable = 0;
    for (const Castling& c : castlings())
        if (board[c.king_from] != c.king || board[c.rook_from] != c.rook) unusable |= c.kind;
    return unusable;
}

namespace {

// An en-passant square makes a position different only when the side to
// move could really take there; the capture is tried on the board alone.
Square usable_ep_square(Square ep) {
    if (ep == 0) return 0;
    const Colour side = side_to_move;
    const int32_t pawn = side == WHITE ? WHITE_PAWN : BLACK_PAWN;
    const int32_t behind = side == WHITE ? -16 : 16;
    const int32_t victim = ep + behind;
    for (int32_t from : {victim - 1, victim + 1}) {
        if (board[from] != pawn) continue;
        const uint8_t taken = board[victim];
        board[from] = EMPTY;
        board[victim] = EMPTY;
        board[ep] = static_cast<uint8_t>(pawn);
        const bool exposed = in_check(side) != 0;
        board[ep] = EMPTY;
        board[victim] = taken;
        board[from] = static_cast<uint8_t>(pawn);
        if (!exposed) return ep;
    }
    return 0;
}

// Dead positions only: bare kings, a single minor piece, or bishops that
// all stand on squares of one colour. Any other material can still mate.
bool insufficient_material() {
    const PositionRecord& r = current_record();
    if (r.pawns[0] != 0 || r.pawns[1] != 0) return false;
    int32_t knights = 0;
    int32_t bishops_on_colour[2] = {0, 0};
    for (Colour side = WHITE; side <= BLACK; ++side)
        for (int32_t s = piece_list[side][1]; s != LIST_END; s = piece_list[s][1]) {
            switch (kind_of(board[s])) {
                case KING: break;
                case KNIGHT: ++knights; break;
                case BISHOP: ++bishops_on_colour[(file_of(s) + rank_of(s)) & 1]; break;
                default: return false;
            }
        }
    const int32_t bishops = bishops_on_colour[0] + bishops_on_colour[1];
    if (knights + bishops <= 1) return true;
    return knights == 0 && (bishops_on_colour[0] == 0 || bishops_on_colour[1] == 0);
}

}  // namespace

// A loss on time and a resignation are numbered after mate and count with it.
int32_t is_mate_status(int32_t status) { return status >= STATUS_MATE ? 1 : 0; }

// Every earlier position with the same side to move since the last
// irreversible move counts, the oldest one too, when the men, the usable
// castling rights and a usable en-passant square all agree.
int32_t is_threefold_repetition() {
    const int32_t g = game_ply;
    const PositionRecord& now = position_stack[g];
    const int32_t f = now.fifty_counter;
    const int32_t unusable = unusable_castling_rights();
    const int32_t rights = now.castling_lost | unusable;
    int32_t ep_now = -1;
    int32_t count = 1;
    for (int32_t d = 2; d <= f && d <= g; d += 2) {
        const PositionRecord& then = position_stack[g - d];
        if (then.hash_key != now.hash_key || (then.castling_lost | unusable) != rights) continue;
        if (then.ep_square != now.ep_square) {
            if (ep_now < 0) ep_now = usable_ep_square(now.ep_square);
            if (usable_ep_square(then.ep_square) != ep_now) continue;
        }
        if (++count == 3) return 1;
    }
    return 0;
}

int32_t game_status() {
    generate_legal_moves();
    if (move_list_start[search_ply + 1] == move_list_start[search_ply])
        return in_check(side_to_move) != 0 ? STATUS_MATE : STATUS_STALEMATE;
    if (current_record().fifty_counter >= FIFTY_MOVE_PLIES) return STATUS_FIFTY_MOVES;
    if (is_threefold_repetition() != 0) return STATUS_REPETITION;
    if (insufficient_material()) return STATUS_INSUFFICIENT_MATERIAL;
    return STATUS_RUNNING;
}
