// Scroll views keep their content within reach and stop scrolling while disabled.
#include <gtest/gtest.h>

#include "engine/ui/ScrollView.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

// Scrolls a view holding taller content and checks both the offset and where the content ends up.
// The offset runs from 0 to content height minus view height, here 2000 - 800 = 1200.
TEST_F(EngineTest, ScrollOffsetIsClampedAndLockedWhileDisabled) {
    SceneObject& view = engine.createObject("scrollRect");
    view.setSize({500, 800});
    SceneObject& content = view.createChild("Content");
    content.setSize({500, 2000});
    // Puts the content's top at -600 + 1000 = 400, level with the view's top. An offset of 500
    // then moves it to -100.
    content.setLocalPosition({0, -600, 0});
    auto& scroll = view.addComponent<ScrollView>();
    scroll.setContent(&content);

    scroll.scrollBy({300, 500});
    EXPECT_EQ(scroll.scrollOffset(), (Vec2{0, 500})) << "horizontal is off by default";
    EXPECT_EQ(content.localPosition(), (Vec3{0, -100, 0}));
    scroll.scrollBy({0, 5000});
    EXPECT_EQ(scroll.scrollOffset(), (Vec2{0, 1200}));
    scroll.setScrollOffset({0, -50});
    EXPECT_EQ(scroll.scrollOffset(), (Vec2{0, 0}));

    // The disabled view must ignore a scroll that would otherwise be in range.
    scroll.setEnabled(false);
    scroll.scrollBy({0, 100});
    EXPECT_EQ(scroll.scrollOffset(), (Vec2{0, 0}));
    scroll.setEnabled(true);
    content.setSize({500, 500});  // shorter than the view: nothing to scroll
    scroll.scrollBy({0, 100});
    EXPECT_EQ(scroll.scrollOffset(), (Vec2{0, 0}));
}
