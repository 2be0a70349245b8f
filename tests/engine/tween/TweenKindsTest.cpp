// Every kind of tween against values worked out by hand at chosen times.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenProbes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

using Reading = std::array<float, 4>;

// Reduces positions, colours and single numbers to one four-float Reading, so that a single table
// can check each kind of tween in the same loop. The fixture puts a tile with a Swatch and a Meter
// under an offset parent. The table test starts each tween from the same reset state and reads it
// at a quarter of its time and at its end. The later tests cover easing, punches and shakes, where
// the offsets are checked first as plain lists and then as motion on the tile.
Reading of(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Reading of(Color c) { return {c.r, c.g, c.b, c.a}; }
Reading of(float f) { return {f, 0, 0, 0}; }

void expectNear(const Reading& actual, const Reading& expected) {
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
}

class TweenKinds : public EngineTest {
protected:
    // The members below are initialised before this body runs, so both objects exist here. The
    // parent's offset of 100 keeps local and world positions apart, so a tween that mixed them up
    // would give wrong readings.
    TweenKinds() {
        parent.setLocalPosition({100, 0, 0});
        tile.setLocalPosition({10, 20, 0});
    }

    // Declared before the tile, because members are initialised in declaration order and the tile
    // is created from it.
    SceneObject& parent = engine.createObject("Board");
    SceneObject& tile = parent.createChild("Tile");
    Swatch& swatch = tile.addComponent<Swatch>();
    Meter& meter = tile.addComponent<Meter>();
};

}  // namespace

TEST_F(TweenKinds, EachKindIsAQuarterOfTheWayAtAQuarterTimeAndExactAtTheEnd) {
    // Taken once for the whole table: each row puts the tile back at the same local position, so
    // this stays the base that world readings are measured from.
    const Vec3 world = tile.worldPosition();
    float value = 0;
    int whole = 0;
    Vec3 vector{};
    struct Row {
        const char* name;
        // A function rather than a ready tween, so that nothing starts until the loop has reset
        // the tile.
        std::function<TweenHandle()> start;
        std::function<Reading()> read;
        // Start plus a quarter of the distance. The local move goes from {10, 20} to {30, 60},
        // giving {15, 30}; the fill goes from 0.2 to 1, giving 0.4; the integer 2.5 rounds to 3.
        Reading quarter;
        Reading end;
    };
    const Row rows[] = {
        {"local move", [&] { return moveLocal(tile, {30, 60, 0}, 1); }, [&] { return of(tile.localPosition()); },
         {15, 30, 0, 0}, {30, 60, 0, 0}},
        {"local move y", [&] { return moveLocal(tile, Axis::Y, 60, 1); }, [&] { return of(tile.localPosition()); },
         {10, 30, 0, 0}, {10, 60, 0, 0}},
        {"world move", [&] { return moveWorld(tile, world + Vec3{40, 80, 0}, 1); },
         [&] { return of(tile.worldPosition() - world); }, {10, 20, 0, 0}, {40, 80, 0, 0}},
        {"world move x", [&] { return moveWorld(tile, Axis::X, world.x + 40, 1); },
         [&] { return of(tile.worldPosition() - world); }, {10, 0, 0, 0}, {40, 0, 0, 0}},
        {"uniform scale", [&] { return scaleTo(tile, 3.0f, 1); }, [&] { return of(tile.localScale()); },
         {1.5f, 1.5f, 1.5f, 0}, {3, 3, 3, 0}},
        {"vector scale", [&] { return scaleTo(tile, Vec3{2, 4, 1}, 1); }, [&] { return of(tile.localScale()); },
         {1.25f, 1.75f, 1, 0}, {2, 4, 1, 0}},
        {"scale x", [&] { return scaleTo(tile, Axis::X, 5, 1); }, [&] { return of(tile.localScale()); },
         {2, 1, 1, 0}, {5, 1, 1, 0}},
        {"z rotation", [&] { return rotateZ(tile, 90, 1); }, [&] { return of(tile.localRotation()); },
         {22.5f, 0, 0, 0}, {90, 0, 0, 0}},
        {"colour", [&] { return fadeColor(swatch, {0, 0.5f, 1, 0}, 1); }, [&] { return of(swatch.color()); },
         {0.75f, 0.875f, 1, 0.75f}, {0, 0.5f, 1, 0}},
        {"alpha", [&] { return fadeAlpha(swatch, 0.2f, 1); }, [&] { return of(swatch.color()); },
         {1, 1, 1, 0.8f}, {1, 1, 1, 0.2f}},
        {"fill", [&] { return fillTo(meter, 1.0f, 1); }, [&] { return of(meter.fill); }, {0.4f, 0, 0, 0},
         {1, 0, 0, 0}},
        {"float value", [&] { return tweenValue(engine.tweens(), 0.0f, 8.0f, 1, [&](float v) { value = v; }); },
         [&] { return of(value); }, {2, 0, 0, 0}, {8, 0, 0, 0}},
        {"int value (rounded)", [&] { return tweenValue(engine.tweens(), 0, 10, 1, [&](int v) { whole = v; }); },
         [&] { return of(static_cast<float>(whole)); }, {3, 0, 0, 0}, {10, 0, 0, 0}},
        {"vector value",
         [&] { return tweenValue(engine.tweens(), Vec3{}, Vec3{4, 8, -4}, 1, [&](Vec3 v) { vector = v; }); },
         [&] { return of(vector); }, {1, 2, -1, 0}, {4, 8, -4, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows leave their end values behind, so the properties the tweens change are set back
        // before the next one starts.
        tile.setLocalPosition({10, 20, 0});
        tile.setLocalScale({1, 1, 1});
        tile.setLocalRotation(0);
        swatch.setColor({1, 1, 1, 1});
        meter.fill = 0.2f;
        // Linear replaces the default ease; otherwise a quarter of the time would not be a quarter
        // of the way.
        TweenHandle handle = row.start().withEase(Ease::Linear);
        advance(0.25);
        expectNear(row.read(), row.quarter);
        advance(0.75);
        expectNear(row.read(), row.end);
        EXPECT_FALSE(handle.isRunning());
    }
}

TEST_F(TweenKinds, EasesShapeTheCurveAndOutQuadIsTheDefault) {
    moveLocal(tile, Axis::X, 110, 0.3).withEase(Ease::InCubic);
    rotateZ(tile, 100, 0.3);
    // Half of the time: in-cubic gives 0.5^3 = 0.125 of the 100 units, and out-quad gives 1 -
    // 0.5^2 = 0.75, so 75 degrees.
    advance(0.15);
    EXPECT_NEAR(tile.localPosition().x, 10 + 100 * 0.125f, 1e-3f);
    EXPECT_NEAR(tile.localRotation(), 75, 1e-3f);
}

TEST_F(TweenKinds, PunchSwingsThroughShrinkingAlternatingOffsetsAndReturnsExactly) {
    // 10 swings a second over 0.6 s: six offsets of 30·(6−i)/6, every second one reversed and halved.
    const std::vector<float> expected{30, -12.5f, 20, -7.5f, 10, -2.5f};
    // For i = 1 the offset is 30 * 5 / 6 = 25, reversed and halved to -12.5; for i = 2 it is 20,
    // left as it is.
    const auto offsets = punchOffsets(30, 0.6, {10, 0.5f});
    ASSERT_EQ(offsets.size(), expected.size());
    for (size_t i = 0; i < offsets.size(); ++i) EXPECT_FLOAT_EQ(offsets[i], expected[i]) << i;

    // A start other than zero shows that the offsets are added to the rotation the tile already
    // had.
    tile.setLocalRotation(10);
    punchRotation(tile, 30, 0.6, {10, 0.5f});  // seven legs of 0.6/7 s: start, six offsets, start
    engine.tick(0.6 / 7);
    EXPECT_NEAR(tile.localRotation(), 10 + 30, 1e-3f);
    // Half a leg further on, midway between the offsets 30 and -12.5, which is 8.75.
    engine.tick(0.3 / 7);
    EXPECT_NEAR(tile.localRotation(), 10 + (30 - 12.5f) / 2, 1e-3f);
    engine.tick(1);
    EXPECT_EQ(tile.localRotation(), 10);
}

TEST_F(TweenKinds, ShakeStaysWithinItsStrengthFadesOutAndReturnsExactly) {
    // A fixed seed keeps the run repeatable.
    Random random(7);
    const auto straight = shakeOffsets(0.5, {0.5f, 10, 0, true}, random);
    // 10 swings a second over 0.5 s make five offsets, with lengths 0.5, 0.4, 0.3, 0.2 and 0.1.
    ASSERT_EQ(straight.size(), 5u);
    for (size_t i = 0; i < straight.size(); ++i) {
        EXPECT_NEAR(straight[i].length(), 0.5f * static_cast<float>(5 - i) / 5, 1e-5f) << i;
        EXPECT_EQ(straight[i].z, 0);
        if (i > 0) {  // no randomness: each swing goes straight back the other way
            const float dot = straight[i].x * straight[i - 1].x + straight[i].y * straight[i - 1].y;
            // The dot product equals minus the product of the lengths only when the two vectors
            // point in opposite directions.
            EXPECT_NEAR(dot, -straight[i].length() * straight[i - 1].length(), 1e-5f) << i;
        }
    }

    tile.setLocalScale({1, 1, 1});
    shakeScale(tile, 0.6, {0.2f, 10, 90, true});
    float largest = 0;
    // 35 frames of 1/60 s are about 0.58 s, just short of the 0.6 s shake, so the samples are all
    // taken while it runs.
    for (int frame = 0; frame < 35; ++frame) {
        frames(1);
        largest = std::max(largest, (tile.localScale() - Vec3{1, 1, 1}).length());
    }
    // The lower bound keeps a shake that never moves the tile from passing.
    EXPECT_GT(largest, 0.1f);
    EXPECT_LE(largest, 0.2f + 1e-5f);
    // Carries the shake past its end, where the scale must be exactly the one it started from.
    advance(0.1);
    EXPECT_EQ(tile.localScale(), (Vec3{1, 1, 1}));
}
