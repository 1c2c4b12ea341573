// Move text: the coordinate reader of xboard and UCI (with the Chess960
// build's castling words) and the SAN reader of the book builder, in the
// programs that build books. The input
// is a FEN line, then the move text; a FEN that does not set up leaves the
// start position. Whatever the text, a move read is a legal move of the
// position; and every legal move, written by the engine's own writers, reads
// back as itself.
#include <string>

#include "board/board.h"
#include "board/make.h"
#include "board/move_text.h"
#include "board/status.h"
#include "frontend/game_setup.h"
#include "frontend/init.h"
#include "frontend/move_reader.h"
#include "fuzz_support.h"

namespace {

bool same_move(const Move& a, const Move& b) {
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion && a.kind == b.kind;
}

bool is_legal(const Move& m) {
    for (const Move* l = legal_move_list; l->from != 0; ++l)
        if (same_move(*l, m)) return true;
    return false;
}

// The move play_san_move made, taken back; it must have been a legal one.
Move take_back_san_move(uint64_t key_before) {
    const Move made = position_stack[game_ply - 1].move_played;
    check_position();
    unmake_move(made);
    search_ply = 0;
    if (!is_legal(made) || current_record().hash_key != key_before) fuzz_fail("a SAN text made no legal move");
    return made;
}

void check_round_trips() {
    const uint64_t key = current_record().hash_key;
    const int32_t legal_count = [] {
        int32_t n = 0;
        while (legal_move_list[n].from != 0) ++n;
        return n;
    }();
    for (int32_t i = 0; i < legal_count; ++i) {
        const Move m = legal_move_list[i];
        char text[MOVE_TEXT_SIZE];
        for (int32_t uci = 0; uci < 2; ++uci) {
            uci_move_text = uci;
            if (parse_move(move_to_string(m, text)) == 0 || !same_move(user_move, m))
                fuzz_fail("a move's coordinate text does not read back as the move");
        }
        uci_move_text = 0;
        if constexpr (kHasBook) {
            move_to_san(m, text);
            collect_legal_moves();
            if (play_san_move(text) == 0 || !same_move(take_back_san_move(key), m))
                fuzz_fail("a move's SAN text does not read back as the move");
            collect_legal_moves();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    restart_engine_state(FUZZ_TABLE_MB);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t line_end = input.find('\n');
    const std::string fen = input.substr(0, line_end);
    const std::string move_text = line_end == std::string::npos ? std::string() : input.substr(line_end + 1);
    set_up_game(fen.c_str());
    const uint64_t key = current_record().hash_key;

    collect_legal_moves();
    if (parse_move(move_text.c_str()) != 0 && !is_legal(user_move)) fuzz_fail("a coordinate text read as no legal move");
    if (kHasBook && play_san_move(move_text.c_str()) != 0) take_back_san_move(key);
    collect_legal_moves();
    check_round_trips();
    return 0;
}
