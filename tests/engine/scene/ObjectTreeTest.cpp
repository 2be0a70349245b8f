// The object tree: look-ups, paths, transforms through parents and layout anchors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ObjectPath.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

// Builds small object trees under the scene root and checks look-ups by name and path, the world
// places worked out from local values, and the active state inherited from parents. A world place
// results from the parent's rectangle, the object's anchors and pivot, its local position, and the
// rotation and scale of the levels above. The expected numbers rest on a 1080 × 1920 canvas, on
// which a new object sits at the centre, (540, 960), until it is moved.
class ObjectTree : public EngineTest {};

TEST_F(ObjectTree, FindsChildrenByNameIndexAndSubtreeInChildOrder) {
    SceneObject& panel = engine.createObject("Panel");
    SceneObject& a = panel.createChild("Row");
    SceneObject& b = panel.createChild("Row");
    SceneObject& deep = a.createChild("Inner").createChild("Inner2").createChild("Label");
    b.createChild("Label");

    EXPECT_EQ(panel.findChild("Row"), &a);
    EXPECT_EQ(panel.child(1), &b);
    EXPECT_EQ(panel.child(5), nullptr);
    // The search goes down the whole first "Row" before it looks at the second, so the label three
    // levels below the first wins over the one directly below the second.
    EXPECT_EQ(panel.findInSubtree("Label"), &deep) << "first in child order wins, even when deeper";

    // The index counts children of the same name from zero, so Row[1] is the second row; without
    // an index the first is taken.
    EXPECT_EQ(engine.find("Panel/Row[1]/Label"), b.findChild("Label"));
    EXPECT_EQ(engine.find("Panel/Row/Inner/Inner2/Label"), &deep);
    // A leading double slash lets the path begin at any depth instead of at the top level.
    EXPECT_EQ(engine.find("//Inner2"), deep.parent());
    EXPECT_EQ(engine.find("//Inner/Inner2/Label"), &deep);
    // Each of these must give null: an index past the two rows, an index that is no number, an
    // empty step in the middle, an unknown name, an unclosed bracket, a bare double slash, and a
    // trailing slash in both path forms.
    for (const char* bad : {"Panel/Row[2]", "Panel/Row[x]", "Panel//Row", "Nope", "Panel/Row[1", "//", "//Inner/", "Panel/"})
        EXPECT_EQ(engine.find(bad), nullptr) << bad;
}

TEST_F(ObjectTree, WorldPositionComposesParentsAndReparentingKeepsIt) {
    SceneObject& board = engine.createObject("Board");
    board.setLocalPosition({100, 200, 0});
    board.setLocalScale({2, 2, 1});
    SceneObject& tile = board.createChild("Tile");
    tile.setLocalPosition({105, 210, 0});
    // The board sits at the centre anchor of the 1080 × 1920 canvas.
    EXPECT_EQ(board.worldPosition(), (Vec3{640, 1160, 0}));
    // The parent's scale applies to the child's offset: 640 + 2 × 105 = 850 and 1160 + 2 × 210 =
    // 1580.
    EXPECT_EQ(tile.worldPosition(), (Vec3{850, 1580, 0}));

    SceneObject& other = engine.createObject("Other");
    // With true the world position is kept and the local one recomputed: the new parent sits at
    // (540, 960) with scale 1, so the local x becomes 850 - 540 = 310.
    tile.setParent(other, true);
    EXPECT_NEAR(tile.worldPosition().x, 850, 1e-3);
    EXPECT_NEAR(tile.worldPosition().y, 1580, 1e-3);
    tile.setParent(board, false);
    EXPECT_NEAR(tile.localPosition().x, 310, 1e-3) << "local position kept";
    EXPECT_NEAR(tile.worldPosition().x, 640 + 2 * 310, 1e-3) << "world position moved with the new parent";
}

TEST_F(ObjectTree, StretchedRectFillsParentAndAnchorsPlaceCorners) {
    SceneObject& mask = engine.createObject("Mask");
    mask.stretchToParent();
    EXPECT_EQ(mask.rectSize(), (Vec2{1080, 1920}));
    EXPECT_EQ(mask.worldMin(), (Vec2{0, 0}));
    EXPECT_EQ(mask.worldMax(), (Vec2{1080, 1920}));

    SceneObject& corner = mask.createChild("TopRight");
    // Both anchors at (1, 1) tie the object to the parent's top right corner, and the pivot (1, 1)
    // puts its own top right corner there. Its size then extends left and down: 1080 - 100 = 980
    // and 1920 - 50 = 1870.
    corner.rect().anchorMin = corner.rect().anchorMax = {1, 1};
    corner.rect().pivot = {1, 1};
    corner.setSize({100, 50});
    EXPECT_EQ(corner.worldMax(), (Vec2{1080, 1920}));
    EXPECT_EQ(corner.worldMin(), (Vec2{980, 1870}));
}

// Each level's anchors place it in its parent's rectangle, itself sized by the levels above, and a turned
// parent turns the offsets below it; setting a world position deep in such a chain lands where it was asked.
TEST_F(ObjectTree, AnchorsThroughAChainOfStretchedAndTurnedParents) {
    SceneObject& panel = engine.createObject("Panel");
    panel.stretchToParent();
    panel.setLocalRotation(90);
    SceneObject& inner = panel.createChild("Inner");
    inner.rect().anchorMin = {0, 0};
    inner.rect().anchorMax = {0.5f, 0.5f};
    SceneObject& leaf = inner.createChild("Leaf");
    leaf.rect().anchorMin = leaf.rect().anchorMax = {1, 1};
    leaf.setSize({40, 20});
    leaf.setLocalPosition({10, 0, 3});

    // Anchors from 0 to 0.5 span half of the panel, 1080 / 2 by 1920 / 2; the turn does not change
    // the size. The leaf's two anchors coincide, so it keeps the size it was given.
    EXPECT_EQ(inner.rectSize(), (Vec2{540, 960}));
    EXPECT_EQ(leaf.rectSize(), (Vec2{40, 20}));
    // Inner's pivot sits at (-270, -480) from the panel's, turned a quarter to (480, -270).
    EXPECT_NEAR(inner.worldPosition().x, 1020, 1e-3);
    EXPECT_NEAR(inner.worldPosition().y, 690, 1e-3);
    // The leaf's anchor is inner's top right, (270, 480) from inner's pivot: with its offset, (10, 0) in the panel.
    EXPECT_NEAR(leaf.worldPosition().x, 540, 1e-3);
    EXPECT_NEAR(leaf.worldPosition().y, 970, 1e-3);
    EXPECT_EQ(leaf.worldPosition().z, 3);

    leaf.setWorldPosition({600, 1000, 5});
    // The target is (60, 40) from the panel's centre. Turning that back by 90 degrees gives (40,
    // -60), which is the local position because the leaf's anchor lies exactly on that centre.
    EXPECT_NEAR(leaf.localPosition().x, 40, 1e-3);
    EXPECT_NEAR(leaf.localPosition().y, -60, 1e-3);
    EXPECT_NEAR(leaf.worldPosition().x, 600, 1e-3);
    EXPECT_NEAR(leaf.worldPosition().y, 1000, 1e-3);
    EXPECT_EQ(leaf.worldPosition().z, 5);
}

// World places are kept between reads: after any change above an object, what it reports is bit for bit what a
// copy of its chain shows that was never read.
TEST_F(ObjectTree, KeptWorldPlacesFollowEveryChangeAbove) {
    struct Chain {
        SceneObject* panel;
        SceneObject* inner;
        SceneObject* leaf;
        SceneObject* other;
    };
    // Mixes rotation, uneven scale, partial stretch and offsets, so that a change at one level
    // affects the levels below it in more than one way.
    const auto build = [&](const std::string& name) {
        SceneObject& panel = engine.createObject(name);
        panel.setSize({800, 600});
        panel.setLocalPosition({30, -20, 1});
        panel.setLocalRotation(30);
        SceneObject& inner = panel.createChild("Inner");
        inner.rect().anchorMin = {0, 0};
        inner.rect().anchorMax = {0.5f, 1};
        inner.setLocalScale({1.5f, 0.5f, 1});
        SceneObject& leaf = inner.createChild("Leaf");
        leaf.rect().anchorMin = leaf.rect().anchorMax = {1, 0};
        leaf.setSize({40, 20});
        leaf.setLocalPosition({7, 3, 2});
        SceneObject& other = engine.createObject(name + "Other");
        other.setLocalPosition({-100, 50, 4});
        return Chain{&panel, &inner, &leaf, &other};
    };
    // Climbs to the top-level ancestor first and then rebuilds the chain downwards, one new child
    // per level, copying only the local values. The lambda calls itself through the std::function,
    // which is why it is not declared with auto.
    const std::function<SceneObject&(const SceneObject&)> copyChain = [&](const SceneObject& node) -> SceneObject& {
        const SceneObject* parent = node.parent();
        SceneObject& copy = parent && parent != &engine.sceneRoot() ? copyChain(*parent).createChild(node.name())
                                                                     : engine.createObject(node.name() + "Copy");
        copy.rect() = node.rect();
        copy.setLocalPosition(node.localPosition());
        copy.setLocalScale(node.localScale());
        copy.setLocalRotation(node.localRotation());
        return copy;
    };
    const std::vector<std::pair<const char*, std::function<void(Chain&)>>> changes{
        {"panel moves", [](Chain& c) { c.panel->setLocalPosition({-70, 90, 6}); }},
        {"panel grows", [](Chain& c) { c.panel->setLocalScale({2, 3, 1}); }},
        {"panel turns", [](Chain& c) { c.panel->setLocalRotation(-45); }},
        {"panel resizes", [](Chain& c) { c.panel->setSize({300, 1000}); }},
        {"panel's pivot", [](Chain& c) { c.panel->rect().pivot = {0, 1}; }},
        {"panel stretches", [](Chain& c) { c.panel->stretchToParent(); }},
        {"inner's anchors", [](Chain& c) { c.inner->rect().anchorMax = {1, 0.25f}; }},
        {"inner placed in the world", [](Chain& c) { c.inner->setWorldPosition({500, 700, 9}); }},
        {"leaf to another parent, kept", [](Chain& c) { c.leaf->setParent(*c.other, true); }},
        {"leaf to another parent, moved", [](Chain& c) { c.leaf->setParent(*c.other, false); }},
        {"inner to another parent", [](Chain& c) { c.inner->setParent(*c.other, false); }},
    };
    int row = 0;
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // A new chain for each change keeps the effects from adding up; the row number keeps the
        // names apart.
        Chain chain = build("Chain" + std::to_string(row++));
        // Reads every place before the change so that there are kept values which could go stale;
        // without this the comparison would prove nothing.
        for (const SceneObject* node : {chain.panel, chain.inner, chain.leaf, chain.other}) node->worldTransform();
        change(chain);
        for (const SceneObject* node : {chain.leaf, chain.inner, chain.panel}) {
            const SceneObject& fresh = copyChain(*node);
            const Affine2 a = node->worldTransform(), b = fresh.worldTransform();
            // Compares exactly, with no tolerance: both chains hold the same local values, so a
            // kept result must equal a newly computed one.
            EXPECT_EQ((std::vector<float>{a.a, a.b, a.c, a.d, a.tx, a.ty}),
                      (std::vector<float>{b.a, b.b, b.c, b.d, b.tx, b.ty}))
                << node->name();
            EXPECT_EQ(node->rectSize(), fresh.rectSize()) << node->name();
            EXPECT_EQ(node->worldZ(), fresh.worldZ()) << node->name();
        }
    }

    // A world position written after the parent moved lands where asked, not where the old parent would put it.
    Chain chain = build("Placed");
    // This first write makes the engine work with the parent's place before the parent moves; the
    // second write must then use the new place.
    chain.inner->setWorldPosition({100, 200, 3});
    chain.panel->setLocalRotation(-60);
    chain.panel->setLocalPosition({250, 40, 0});
    chain.inner->setWorldPosition({500, 700, 9});
    EXPECT_NEAR(chain.inner->worldPosition().x, 500, 1e-3);
    EXPECT_NEAR(chain.inner->worldPosition().y, 700, 1e-3);
    EXPECT_EQ(chain.inner->worldPosition().z, 9);
}

TEST_F(ObjectTree, ActiveInHierarchyFollowsParents) {
    SceneObject& parent = engine.createObject("P");
    SceneObject& child = parent.createChild("C");
    parent.setActive(false);
    // Deactivating the parent leaves the child's own flag alone; only the combined state changes,
    // and it returns with the parent.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
}
