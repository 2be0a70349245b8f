// The three singleton bases across scene changes.
#include <gtest/gtest.h>

#include "services/messaging/Singleton.h"
#include "services/messaging/SingletonMono.h"
#include "services/messaging/SingletonNormal.h"
#include "tests/support/EngineFixture.h"

namespace probe {
// Checks how long the instances of three singleton bases live: one goes with its scene, one
// survives scene loads and one stays until Des. The probe types sit in a named namespace because a
// created object takes its name from its type. The fixture registers an empty scene and one that
// already holds a SceneService, so that both creation on demand and finding a placed instance are
// covered.
struct SceneService : Voltrel::Singleton<SceneService> {};
struct RunService : Voltrel::SingletonMono<RunService> {};
struct Plain : Voltrel::SingletonNormal<Plain> {
    int value = 0;
};
}  // namespace probe

namespace {

class SingletonTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        engine.scenes().add(0, {"A", [](engine::SceneObject&) {}});
        engine.scenes().add(1, {"B", [](engine::SceneObject& root) { root.createChild("Placed").addComponent<probe::SceneService>(); }});
        engine.loadScene(0);
        frames(1);
    }
    // Runs a frame after the request, so the scene change has happened before a test looks.
    void load(int index) {
        engine.loadScene(index);
        frames(1);
    }
};

TEST_F(SingletonTest, SceneSingletonIsCreatedNamedAfterItsTypeAndRecreatedAfterASceneChange) {
    auto* first = &probe::SceneService::Instance();
    EXPECT_EQ(first->object().name(), "probe.SceneService");
    EXPECT_TRUE(probe::SceneService::exists());
    EXPECT_EQ(&probe::SceneService::Instance(), first);
    // Loading even the same scene again ends the instance, so first must not be used after this.
    load(0);
    EXPECT_FALSE(probe::SceneService::exists());
    EXPECT_EQ(probe::SceneService::Instance().object().name(), "probe.SceneService");
    load(1);
    EXPECT_EQ(probe::SceneService::Instance().object().name(), "Placed");  // found in the scene
    probe::SceneService::RemoveInstance();
    EXPECT_FALSE(probe::SceneService::exists());
}

TEST_F(SingletonTest, MonoSingletonSurvivesSceneChanges) {
    auto* first = &probe::RunService::Instance();
    // The bare type name, whereas the scene singleton's object also carries the namespace.
    EXPECT_EQ(first->object().name(), "RunService");
    load(1);
    EXPECT_EQ(&probe::RunService::Instance(), first);
}

TEST_F(SingletonTest, PlainSingletonIsRebuiltAfterDes) {
    probe::Plain::Instance().value = 3;
    // Shows that both calls reach one instance, so the 0 after Des can only come from a new one.
    EXPECT_EQ(probe::Plain::Instance().value, 3);
    probe::Plain::Des();
    EXPECT_EQ(probe::Plain::Instance().value, 0);
}

}  // namespace
