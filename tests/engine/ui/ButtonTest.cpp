// Buttons pressed through hit testing: listeners, changes during a click, and the interactable flag.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

// Taps the centre of the canvas, where makeButton() puts its button, and reads from the journal
// which listeners ran. Taps go through the engine's hit testing rather than straight to the
// button, so the Image that catches them and the Text that does not are part of what is tested.
// The tests then change the listener list, the interactable flag or the button's existence, in
// part from inside a click.
class Buttons : public EngineTest {
protected:
    const Vec2 kCentre{540, 960};

    // The label covers the whole button and, as a child, lies in front of it, so a tap at the
    // centre passes over the text before it reaches the image.
    Button& makeButton(const char* name) {
        SceneObject& object = engine.createObject(name);
        object.setSize({200, 100});
        object.addComponent<Image>("Sprites/Button");
        SceneObject& label = object.createChild("Label");
        label.stretchToParent();
        label.addComponent<Text>("Play");
        return object.addComponent<Button>();
    }
};

TEST_F(Buttons, TapOnLabelRunsListenersInOrderAndRemovedOnesStaySilent) {
    Button& button = makeButton("Play_btn");
    button.clicked().add([&] { journal.push_back("first"); });
    // The id returned by add() is what remove() needs to find this listener again.
    const ListenerId second = button.clicked().add([&] { journal.push_back("second"); });
    button.clicked().add([&] { journal.push_back("third"); });
    button.clicked().remove(second);

    TapResult result = engine.tapWorld(kCentre);
    EXPECT_EQ(result.hit, &button.object()) << "the label catches no taps; the button's image does";
    EXPECT_TRUE(result.handled);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "third"}));

    button.clicked().clear();
    engine.tapWorld(kCentre);
    // Still the two entries from the first tap: a cleared button runs nothing.
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(Buttons, ListenersAddedOrRemovedDuringAClickTakeEffectNextClick) {
    Button& button = makeButton("Play_btn");
    // Declared first because the listener below captures it by reference; the real id is stored
    // before the first tap.
    ListenerId later = 0;
    button.clicked().add([&] {
        journal.push_back("a");
        button.clicked().remove(later);
        button.clicked().add([&] { journal.push_back("added"); });
    });
    later = button.clicked().add([&] { journal.push_back("removed"); });

    engine.tapWorld(kCentre);
    // The removed listener is skipped already in this click, although its turn was still to come,
    // while the added one does not run in it.
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    journal.clear();
    // Drops the first listener too, which would otherwise add another one on each click.
    button.clicked().clear();
    button.clicked().add([&] { journal.push_back("b"); });
    engine.tapWorld(kCentre);
    EXPECT_EQ(journal, (std::vector<std::string>{"b"}));
}

TEST_F(Buttons, NotInteractableSwallowsTheTapAndGreysItsGraphic) {
    SceneObject& behind = engine.createObject("Behind");
    behind.setSize({1080, 1920});
    behind.addComponent<Image>();
    // Has a listener of its own, so a tap that slipped through the front button would leave
    // "behind" in the journal.
    auto& behindButton = behind.addComponent<Button>();
    behindButton.clicked().add([&] { journal.push_back("behind"); });
    // Index 0 is the back of the sibling order.
    behind.setSiblingIndex(0);
    Button& button = makeButton("Play_btn");
    button.clicked().add([&] { journal.push_back("front"); });
    auto* image = button.object().component<Image>();
    image->setColor({1, 0.5f, 0, 1});

    button.setInteractable(false);
    TapResult result = engine.tapWorld(kCentre);
    EXPECT_EQ(result.hit, &button.object());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(image->color(), (Color{1, 0.5f, 0, 1})) << "the game's colour is kept";
    // The colour is dimmed only for drawing: 0.5 * 0.78 = 0.39, and the alpha is halved.
    EXPECT_EQ(image->drawColor(), (Color{0.78f, 0.39f, 0, 0.5f}));

    button.setInteractable(true);
    engine.tapWorld(kCentre);
    EXPECT_EQ(journal, (std::vector<std::string>{"front"}));
    EXPECT_EQ(image->drawColor(), image->color());
}

TEST_F(Buttons, ListenerDestroyingItsButtonIsSafe) {
    Button& button = makeButton("Close_btn");
    // Taken before the click, so that the listener captures the object directly.
    SceneObject& object = button.object();
    button.clicked().add([&] { engine.destroy(object); });
    button.clicked().add([&] { journal.push_back("after"); });
    engine.tapWorld(kCentre);
    frames(1);
    // The second listener still runs because destruction waits for the end of the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"after"}));
    EXPECT_EQ(engine.tapWorld(kCentre).hit, nullptr);
}
