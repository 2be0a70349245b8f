// Drop-downs chosen by tapping: the list opens in front, a row picks its option, the caption follows.
#include <gtest/gtest.h>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

// Sets up one drop-down above the middle of the canvas, with a caption, three options and a
// listener that records each announced index in heard. The tests open the list by a tap or by
// open(), find its rows through list() and pick one by tapping its centre. Picking closes the
// list, so a row's position or pointer must be read before the tap. The last two tests cover lists
// too long for the space below the drop-down and lists taller than the canvas.
class Dropdowns : public EngineTest {
protected:
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> heard;

    void SetUp() override {
        SceneObject& object = engine.createObject("LanguageDropdown");
        object.setSize({400, 80});
        object.setLocalPosition({0, 400, 0});
        object.addComponent<Image>();
        SceneObject& label = object.createChild("Label");
        label.stretchToParent();
        caption = &label.addComponent<Text>();
        dropdown = &object.addComponent<Dropdown>();
        dropdown->setCaption(caption);
        dropdown->setOptions({"English", "Deutsch", "France"});
        // Added after the options, so heard starts out empty for the tests.
        dropdown->valueChanged().add([this](int index) { heard.push_back(index); });
        // Created after the drop-down and covering where the list opens: the list must still be in front.
        SceneObject& board = engine.createObject("Board");
        board.setSize({1080, 600});
        board.addComponent<Image>();
    }

    // Needs an open list, since list() is used unchecked. The child index is the option index,
    // also for rows outside the shown window.
    Vec2 rowCentre(int index) const { return dropdown->list()->child(static_cast<size_t>(index))->worldCenter(); }
};

TEST_F(Dropdowns, TapOpensListAndTapOnRowSelectsIt) {
    EXPECT_EQ(caption->text(), "English");
    const Vec2 centre = dropdown->object().worldCenter();
    engine.tapWorld(centre);
    ASSERT_TRUE(dropdown->isOpen());
    ASSERT_EQ(dropdown->list()->childCount(), 3u);
    EXPECT_EQ(dropdown->list()->child(2)->name(), "Item 2");
    EXPECT_LT(rowCentre(2).y, rowCentre(1).y) << "rows stack downwards";
    EXPECT_LT(rowCentre(0).y, centre.y);

    // Kept from before the tap, because the same point is tapped again once the list has closed.
    const Vec2 third = rowCentre(2);
    SceneObject* thirdRow = dropdown->list()->child(2);
    EXPECT_EQ(engine.tapWorld(third).hit, thirdRow);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "France");
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_FALSE(dropdown->isOpen());
    // Holds at once, before a frame has run; the list object itself is gone only after the frame
    // below.
    EXPECT_EQ(engine.tapWorld(third).hit, engine.find("Board")) << "the closed list no longer takes taps";
    frames(1);
    EXPECT_EQ(engine.sceneRoot().findInSubtree("DropdownList"), nullptr);

    engine.tapWorld(centre);
    engine.tapWorld(rowCentre(2));
    EXPECT_EQ(heard.size(), 1u) << "picking the current option again is no change";
}

TEST_F(Dropdowns, ValueStaysWithinTheOptions) {
    dropdown->setValue(7);
    // Three options allow 0 to 2, so 7 becomes 2, and the listener hears the corrected index.
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->setOptions({"English", "Deutsch"});
    // With two options left, the old value 2 no longer fits and drops to 1, which is announced as
    // well.
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(caption->text(), "Deutsch");
    dropdown->setValue(0, false);
    EXPECT_EQ(caption->text(), "English");
    EXPECT_EQ(heard, (std::vector<int>{2, 1})) << "a silent choice runs no listener";
    dropdown->clearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text(), "");
    // Without options the tap leaves the list closed; the tap further down, with one option, opens
    // it.
    engine.tapWorld(dropdown->object().worldCenter());
    EXPECT_FALSE(dropdown->isOpen()) << "nothing to choose from";
    dropdown->setOptions({"English"});
    engine.tapWorld(dropdown->object().worldCenter());
    EXPECT_TRUE(dropdown->isOpen()) << "left open for the engine's teardown";
}

TEST_F(Dropdowns, ListGoesAwayWithTheDropdown) {
    engine.tapWorld(dropdown->object().worldCenter());
    ASSERT_TRUE(dropdown->isOpen());
    // Destroyed while its list is open, so the list has to be taken away along with it.
    engine.destroy(dropdown->object());
    frames(1);
    EXPECT_EQ(engine.sceneRoot().findInSubtree("DropdownList"), nullptr);
}

TEST_F(Dropdowns, LongListNearTheBottomMovesUpToStayOnScreen) {
    std::vector<std::string> many;
    for (int i = 0; i < 18; ++i) many.push_back("Language " + std::to_string(i));
    dropdown->setOptions(many);
    dropdown->setItemHeight(60);
    // This puts the drop-down's centre at y = 260 and its lower edge at 220, far too low for a
    // list of 18 * 60 = 1080 below it.
    dropdown->object().setLocalPosition({0, -700, 0});
    dropdown->open();
    ASSERT_TRUE(dropdown->isOpen());
    const SceneObject& list = *dropdown->list();
    EXPECT_FLOAT_EQ(list.worldMax().y - list.worldMin().y, 18 * 60);
    // The small allowance is for float rounding at the canvas edge.
    EXPECT_GE(list.worldMin().y, engine.sceneRoot().worldMin().y - 0.01f);
    EXPECT_FLOAT_EQ(rowCentre(0).y - rowCentre(1).y, 60);
    EXPECT_EQ(engine.tapWorld(rowCentre(17)).hit, list.child(17)) << "the last row is reachable";
}

TEST_F(Dropdowns, AListTallerThanTheScreenShowsAWindowOfRowsThatTheWheelMoves) {
    std::vector<std::string> many;
    for (int i = 0; i < 18; ++i) many.push_back("Language " + std::to_string(i));
    dropdown->setOptions(many);
    dropdown->setItemHeight(160);  // 12 rows fit on the 1920-high canvas
    dropdown->setValue(15, false);
    dropdown->open();
    ASSERT_TRUE(dropdown->isOpen());
    const SceneObject& list = *dropdown->list();
    EXPECT_EQ(dropdown->shownRows(), 12);
    // 18 options and 12 shown rows let the window start at 0 to 6 at most; starting at 6 it shows
    // rows 6 to 17, which include 15.
    EXPECT_EQ(dropdown->firstShownRow(), 6) << "the chosen row is in the window";
    EXPECT_GE(list.worldMin().y, engine.sceneRoot().worldMin().y - 0.01f);
    EXPECT_LE(list.worldMax().y, engine.sceneRoot().worldMax().y + 0.01f);
    // Rows outside the window stay children of the list but are inactive, so indices do not shift.
    EXPECT_FALSE(list.child(5)->activeSelf());
    EXPECT_EQ(engine.tapWorld(rowCentre(17)).hit, list.child(17)) << "the last row shows at the window's end";

    dropdown->open();  // reopened after the pick: the window is around the new choice
    // A positive amount moves the window towards the first option: 6 - 3 = 3. The list is fetched
    // again because the earlier pick closed the old one.
    EXPECT_TRUE(engine.wheelWorld(dropdown->list()->worldCenter(), 3));
    EXPECT_EQ(dropdown->firstShownRow(), 3);
    // 3 - 10 would be below zero, so the window stops at row 0.
    EXPECT_TRUE(engine.wheelWorld(dropdown->list()->worldCenter(), 10));
    EXPECT_EQ(dropdown->firstShownRow(), 0) << "kept within the options";
    EXPECT_FLOAT_EQ(rowCentre(0).y - rowCentre(1).y, 160);
    // Read before the tap, since picking a row closes the list.
    const SceneObject* first = dropdown->list()->child(0);
    EXPECT_EQ(engine.tapWorld(rowCentre(0)).hit, first);
}
