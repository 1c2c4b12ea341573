#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/consistency.h"
#include "board/make.h"
#include "search/output_text.h"
#include "search/think.h"
#include "support/positions.h"

namespace {

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

// Sets pv to the moves given in coordinates from the current position.
void set_pv(const std::vector<const char*>& moves) {
    pv_length = 0;
    for (const char* text : moves) {
        const Move m = legal_move(text);
        pv[pv_length++] = m;
        make_move(m);
    }
    for (int32_t i = pv_length - 1; i >= 0; --i) unmake_move(pv[i]);
}

std::string pv_text(PvLayout layout = PvLayout::ONE_LINE) {
    char buffer[PV_SAN_TEXT_SIZE];
    return pv_to_san(layout, buffer);
}

TEST(PvText, MarksChecksAndMate) {
    setup(kStart);
    set_pv({"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g8f6", "h5f7"});
    EXPECT_EQ(pv_text(), "e4 e5 Qh5 Nc6 Bc4 Nf6 Qxf7# ");
    setup("4k3/8/8/8/8/8/8/R3K3 w Q");
    set_pv({"a1a8"});
    EXPECT_EQ(pv_text(), "Ra8+ ");
}

TEST(PvText, BrokenForTheConsoleOnly) {
    setup(kStart);
    const std::vector<const char*> knights = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6",
                                              "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"};
    set_pv(knights);
    EXPECT_EQ(pv_text(PvLayout::CONSOLE_LINES),
              "Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 \n" + std::string(35, ' ') + "Ng1 Ng8 ");
    EXPECT_EQ(pv_text(PvLayout::ONE_LINE), "Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8 ");
}

// A variation that does not fit the position, as one left over from an
// earlier search, ends at its first move that is not legal there, pawn
// moves included, and the position is left as it was.
TEST(PvText, StopsAtTheFirstMoveThatIsNotLegal) {
    setup(kStart);
    const uint64_t key = current_record().hash_key;
    set_pv({"e2e4"});
    pv[1] = move_from(G1, F3);  // White again
    pv_length = 2;
    EXPECT_EQ(pv_text(), "e4 ");
    pv[1] = pv[0];  // the pawn is no longer on e2
    EXPECT_EQ(pv_text(), "e4 ");
    pv[0] = move_from(sq("e3"), sq("e5"));
    pv[0].piece = WHITE_PAWN;
    EXPECT_EQ(pv_text(), "");
    EXPECT_EQ(current_record().hash_key, key);
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(search_ply, 0);
    EXPECT_EQ(position_mismatch(), "");
}

TEST(TimeText, Forms) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0.00"},         {999, "0.99"},        {5070, "5.07"},          {59999, "59.99"},
        {60000, "1:00"},     {600000, "10:00"},    {3599999, "59:59"},      {3600000, "1:00:00"},
        {3723000, "1:02:03"}, {36000000, "10:00:00"}, {3661000, "1:01:01"},
    };
    for (const auto& [ms, text] : cases) {
        char buffer[TIME_TEXT_SIZE];
        EXPECT_STREQ(format_time(ms, buffer), text) << ms;
    }
}

}  // namespace
