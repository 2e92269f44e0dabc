// The label beside a chain being drawn says what letting go would score, and letting go scores that:
// over chains short and long, with frozen members, with power members whose blasts take more pieces
// (frozen ones among them) and set off further powers.
#include "board/BoardRules.h"
#include "board/ChainPreviewLabel.h"
#include "platform/ui/Text.h"
#include "support/board/BoardFixture.h"

using namespace boardtest;

namespace {

class ChainPreviewTest : public BoardTest {
protected:
    // Presses on the first place and drags over the others, the finger kept down.
    void drawChain(const std::vector<std::pair<int, int>>& places) {
        eng().injectPointer(true, false, screenOf(places[0].first, places[0].second));
        frames(1);
        for (std::size_t i = 1; i < places.size(); ++i) {
            eng().injectPointer(false, false, screenOf(places[i].first, places[i].second));
            frames(1);
        }
    }
    std::string shownPreview() {
        engine::GameObject* label = eng().activeScene().find("ChainPreview");
        if (!label || !label->activeInHierarchy()) return {};
        return label->get<engine::Text>()->text;
    }
};

// The first `length` places of a snake up and down the columns from the bottom-left: each is a
// neighbour of the one before.
std::vector<std::pair<int, int>> snake(int length) {
    std::vector<std::pair<int, int>> places;
    for (int i = 0; i < length; ++i) {
        const int col = i / kRows, row = col % 2 == 0 ? i % kRows : kRows - 1 - i % kRows;
        places.push_back({col, row});
    }
    return places;
}

}  // namespace

TEST_F(ChainPreviewTest, WhatTheLabelPromisesIsWhatLettingGoScores) {
    struct Piece {
        int column, row, kind;
    };
    struct Case {
        const char* name;
        std::vector<int> kinds;     // the members' kinds along the snake up column 0
        std::vector<Piece> others;  // pieces of another colour set on the board
        bool vertical;              // the direction of every line power of the case
        const char* label;          // what the label says; nullptr where it hangs on the board's order
    };
    const std::vector<Case> cases = {
        {"two plain", {0, 0}, {}, false, "-10"},
        {"two with a frozen one", {0, kFrozen}, {}, false, ""},
        {"two with a power", {kLinePower, 0}, {}, false, ""},
        {"three, two of them frozen", {kFrozen, 0, kFrozen}, {}, false, "+10"},
        {"three frozen", {kFrozen, kFrozen, kFrozen}, {}, false, "+0"},
        {"five plain", {0, 0, 0, 0, 0}, {}, false, "+50"},
        {"six plain", std::vector<int>(6, 0), {}, false, "+220  makes an area power"},
        {"ten with a frozen one",
         {0, 0, 0, kFrozen, 0, 0, 0, 0, 0, 0},
         {},
         false,
         "+380  makes a line power"},
        // The line takes the rest of column 0 (four pieces) or of row 1 (six), 20 each.
        {"three with a line power up the column", {0, kLinePower, 0}, {}, true, "+110"},
        {"three with a line power along the row", {0, kLinePower, 0}, {}, false, "+150"},
        {"frozen pieces in the line's way",
         {0, kLinePower, 0},
         {{0, 4, kFrozen}, {0, 6, kFrozen}},
         true,
         "+110"},
        // The frozen member thaws for nothing, then the line takes it for 20.
        {"a frozen member in its own power's line", {kFrozen, kLinePower, 0, 0}, {}, true, "+110"},
        // Row 1 goes (six for 20), and with it the area power at 3,1, which takes six more.
        {"a line that sets off an area power", {0, kLinePower, 0}, {{3, 1, kAreaPower}}, false, "+270"},
        {"a line that sets off a cross power", {0, kLinePower, 0}, {{4, 1, kCrossPower}}, false, nullptr},
        // Which members a blast takes again before they score hangs on the order the pieces act in.
        {"four with an area power", {0, 0, kAreaPower, 0}, {}, false, nullptr},
        {"four ending in an area power", {0, 0, 0, kAreaPower}, {}, false, nullptr},
        {"three ending in a cross power", {0, 0, kCrossPower}, {}, false, nullptr},
        {"three with a cross power", {0, kCrossPower, 0}, {{5, 1, kFrozen}}, false, nullptr},
        {"two powers in one chain", {kLinePower, 0, kAreaPower, 0, 0}, {{6, 0, kCrossPower}}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play();
        paintBoard();
        const auto places = snake(static_cast<int>(c.kinds.size()));
        for (std::size_t i = 0; i < places.size(); ++i) set(places[i].first, places[i].second, 1, c.kinds[i]);
        for (const Piece& p : c.others) set(p.column, p.row, 2, p.kind);
        frames(2);
        for (const auto& entry : GlobalValues::FruitMap)
            if (Fruit* f = fruitOf(entry); f && f->FruitPower == kLinePower) f->verPower = c.vertical;
        GlobalValues::Score = 1000;
        drawChain(places);
        ASSERT_EQ(chain().size(), places.size());
        const std::string shown = shownPreview();
        if (c.label) {
            EXPECT_EQ(shown, c.label);
        }
        lift();
        EXPECT_EQ(shownPreview(), "") << "gone with the chain";
        frames(60);  // every cleared piece and every blast has added its points
        const int scored = GlobalValues::Score - 1000;
        if (shown.empty()) {
            EXPECT_EQ(scored, 0) << "a chain the label gave nothing for scored";
        } else {
            EXPECT_EQ(shown.substr(0, shown.find(' ')), (scored >= 0 ? "+" : "") + std::to_string(scored));
        }
    }
}
