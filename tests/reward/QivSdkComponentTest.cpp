// The module's scene object: one module per run, kept across scene loads, built from the run config.
#include <gtest/gtest.h>

#include "reward/sdk/QivRunConfig.h"
#include "reward/sdk/QivSdkComponent.h"
#include "tests/support/EngineFixture.h"

using testsupport::EngineTest;

class QivSdkObject : public EngineTest {
protected:
    void SetUp() override {
        // The settings must be in place before a scene loads, because the component builds its
        // module from them.
        engine.singleton<QivNS::QivRunConfig>().settings = {"http://127.0.0.1:1", "0123456789abcdef"};
        // Both scenes create their own QivSdk object, so loading the second one produces the later
        // copy that has to give way.
        for (int index : {0, 1})
            engine.scenes().add(index, {"Scene" + std::to_string(index), [](engine::SceneObject& root) {
                                            root.createChild("QivSdk").addComponent<QivNS::QivSdkComponent>();
                                        }});
    }
};

TEST_F(QivSdkObject, OneModuleSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    engine.loadScene(0);
    frames(1);
    auto* first = engine.find("//QivSdk")->component<QivNS::QivSdkComponent>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(QivNS::QivSdk::instance, first->sdk());

    testsupport::LogCapture logs;
    engine.loadScene(1);
    frames(2);
    EXPECT_TRUE(logs.contains("qiv:object exists!"));
    // The one object under the persistent root is the first; the second scene's copy is gone from
    // the scene root, and the instance still points to the first module.
    EXPECT_EQ(engine.persistentRoot().childCount(), 1u);
    EXPECT_EQ(engine.sceneRoot().findChild("QivSdk"), nullptr);
    EXPECT_EQ(QivNS::QivSdk::instance, first->sdk());
}

TEST_F(QivSdkObject, DestroyingTheObjectEndsTheModule) {
    engine.loadScene(0);
    frames(1);
    EXPECT_NE(QivNS::QivSdk::instance, nullptr);
    engine.destroy(*engine.find("//QivSdk"));
    frames(1);
    EXPECT_EQ(QivNS::QivSdk::instance, nullptr);
}

TEST_F(QivSdkObject, AStoreKeptInMemoryKeepsNoConfigurationCopyOnDisk) {
    // The test only means something while the store has no file behind it, so this is checked
    // before the scene loads.
    ASSERT_TRUE(engine.prefs().file().empty());
    engine.loadScene(0);
    frames(1);
    EXPECT_TRUE(QivNS::QivSdk::instance->configFilePath().empty())
        << "a copy in a shared folder would open the module of every later run without a save";
}
