// The message centre: order, duplicates, removal by owner and method, copies taken at dispatch, failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "services/messaging/MessageCenter.h"
#include "tests/support/EngineFixture.h"

namespace {

using Voltrel::DelMessageDelivery;
using Voltrel::MessageCenter;
using Voltrel::MessageEntity;

std::vector<std::string> heard;

struct Listener {
    std::string name;
    void hear(const MessageEntity* entity) {
        heard.push_back(name + (entity && entity->Value ? ":" + std::to_string(std::any_cast<int>(entity->Value->at(0))) : ""));
    }
    void other(const MessageEntity*) { heard.push_back(name + " other"); }
    void fail(const MessageEntity*) { throw std::runtime_error("bad payload"); }
};

class MessageCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageCenter::ClearMsgListener();
        heard.clear();
    }
    void TearDown() override { MessageCenter::ClearMsgListener(); }
    Listener a{"a"}, b{"b"};
};

TEST_F(MessageCenterTest, HandlersRunInRegistrationOrderWithTheSamePayload) {
    MessageCenter::AddMsgListener("M", {a, &Listener::hear});
    MessageCenter::AddMsgListener("M", {b, &Listener::hear});
    const MessageEntity entity{std::nullopt, {std::any(7)}};
    MessageCenter::DispatchMessage("M", &entity);
    MessageCenter::DispatchMessage("M");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:7", "b:7", "a", "b"}));
}

TEST_F(MessageCenterTest, UnknownEmptyAndEmptiedNamesDoNothing) {
    MessageCenter::DispatchMessage("Nobody");
    MessageCenter::DispatchMessage("");
    MessageCenter::AddMsgListener("M", {a, &Listener::hear});
    MessageCenter::RemoveMsgListener("M", {a, &Listener::hear});
    MessageCenter::RemoveMsgListener("Unknown", {a, &Listener::hear});
    MessageCenter::DispatchMessage("M");
    EXPECT_TRUE(heard.empty());
}

TEST_F(MessageCenterTest, RemovalMatchesOwnerAndMethodAndTakesOneOfTwins) {
    MessageCenter::AddMsgListener("M", {a, &Listener::hear});
    MessageCenter::AddMsgListener("M", {a, &Listener::hear});
    MessageCenter::AddMsgListener("M", {a, &Listener::other});
    MessageCenter::AddMsgListener("M", {b, &Listener::hear});
    MessageCenter::RemoveMsgListener("M", {a, &Listener::hear});   // one of the two
    MessageCenter::RemoveMsgListener("M", {b, &Listener::other});  // not registered
    MessageCenter::DispatchMessage("M");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a other", "b"}));
}

struct Rewirer {
    Listener* late;
    void hear(const MessageEntity*) {
        heard.push_back("rewirer");
        MessageCenter::RemoveMsgListener("M", {*this, &Rewirer::hear});
        MessageCenter::AddMsgListener("M", {*late, &Listener::hear});
    }
};

TEST_F(MessageCenterTest, ChangesMadeDuringADispatchApplyFromTheNextOne) {
    Rewirer rewirer{&b};
    MessageCenter::AddMsgListener("M", {rewirer, &Rewirer::hear});
    MessageCenter::AddMsgListener("M", {a, &Listener::hear});
    MessageCenter::DispatchMessage("M");
    EXPECT_EQ(heard, (std::vector<std::string>{"rewirer", "a"}));
    heard.clear();
    MessageCenter::DispatchMessage("M");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
}

TEST_F(MessageCenterTest, AFailingHandlerStopsTheDispatchAndReachesTheSender) {
    MessageCenter::AddMsgListener("M", {a, &Listener::hear});
    MessageCenter::AddMsgListener("M", {b, &Listener::fail});
    MessageCenter::AddMsgListener("M", {b, &Listener::hear});
    EXPECT_THROW(MessageCenter::DispatchMessage("M"), std::runtime_error);
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
}

TEST_F(MessageCenterTest, EntityFromAnEmptyArrayHasNoValue) {
    EXPECT_FALSE(MessageEntity(std::nullopt, {}).Value);
    EXPECT_EQ(MessageEntity("k", {std::any(1)}).Value->size(), 1u);
}

struct Hearing : engine::Component {
    void hear(const MessageEntity*) { heard.push_back("component"); }
};

TEST_F(MessageCenterTest, AComponentDestroyedWithoutUnregisteringIsNoLongerCalled) {
    engine::Engine engine{testsupport::headlessOptions()};
    auto& object = engine.createObject("Listener");
    auto& hearing = object.addComponent<Hearing>();
    MessageCenter::AddMsgListener("M", {hearing, &Hearing::hear});
    MessageCenter::DispatchMessage("M");
    engine.destroy(object);
    engine.tick(testsupport::kFrame);
    testsupport::LogCapture logs;
    MessageCenter::DispatchMessage("M");
    EXPECT_EQ(heard, (std::vector<std::string>{"component"}));
    EXPECT_TRUE(logs.contains("owner is gone"));
}

}  // namespace
