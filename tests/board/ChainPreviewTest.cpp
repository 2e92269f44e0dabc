// The label beside a chain being drawn says what letting go would score, and letting go scores that:
// over chains short and long, with frozen members and with power members (whose blast comes on top,
// which the label says).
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
    struct Case {
        const char* name;
        std::vector<int> kinds;  // the members' kinds along the snake
        const char* label;       // what the label says while the chain is held
        bool blastOnTop;         // a power member's blast adds more than the label's figure
    };
    const std::vector<Case> cases = {
        {"two plain", {0, 0}, "-10", false},
        {"two with a frozen one", {0, kFrozen}, "", false},
        {"two with a power", {kLinePower, 0}, "", false},
        {"three, two of them frozen", {kFrozen, 0, kFrozen}, "+10", false},
        {"three frozen", {kFrozen, kFrozen, kFrozen}, "+0", false},
        {"five plain", {0, 0, 0, 0, 0}, "+50", false},
        {"six plain", std::vector<int>(6, 0), "+220  makes an area power", false},
        {"ten with a frozen one", {0, 0, 0, kFrozen, 0, 0, 0, 0, 0, 0}, "+380  makes a line power", false},
        {"three with a line power", {0, kLinePower, 0}, "+30 + blast", true},
        {"four with an area power", {0, 0, kAreaPower, 0}, "+40 + blast", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play();
        paintBoard();
        const auto places = snake(static_cast<int>(c.kinds.size()));
        for (std::size_t i = 0; i < places.size(); ++i) set(places[i].first, places[i].second, 1, c.kinds[i]);
        frames(2);
        GlobalValues::Score = 100;
        drawChain(places);
        ASSERT_EQ(chain().size(), places.size());
        EXPECT_EQ(shownPreview(), c.label);
        const ChainPreview promised = chainPreview(c.kinds.data(), static_cast<int>(c.kinds.size()));
        lift();
        EXPECT_EQ(shownPreview(), "") << "gone with the chain";
        frames(60);  // every cleared piece and every blast has added its points
        const int scored = GlobalValues::Score - 100;
        if (c.blastOnTop)
            EXPECT_GT(scored, promised.points);
        else
            EXPECT_EQ(scored, promised.points);
    }
}
