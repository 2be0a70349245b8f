// The message centre: order, duplicates, removal by owner and method, copies taken at dispatch, failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "services/messaging/MessageCenter.h"
#include "services/messaging/MessageRecord.h"
#include "services/messaging/Subscriptions.h"
#include "tests/support/EngineFixture.h"

namespace {

using Voltrel::DelMessageDelivery;
using Voltrel::MessageCenter;
using Voltrel::MessageEntity;
using Voltrel::MessageName;

// Exercises the static message centre with plain structs and engine components whose handlers
// write what they hear into one shared list, so a test compares the whole call sequence at its
// end. The listener table is static and outlives a test, so the fixture empties it before and
// after each one. The plain cases need no engine. The component cases build a headless one,
// because there the owner has to be destroyed and a frame run before the next dispatch.
constexpr MessageName kM{"M"};

// One list for all owners, so that the order between different owners shows as well as the order
// within one.
std::vector<std::string> heard;

struct Listener {
    std::string name;
    // Writes the bare name when there is no entity or no value, otherwise the name, a colon and
    // the first argument: 7 sent to a gives "a:7". A payload must start with an int, since
    // any_cast throws on another type and at(0) on an empty array.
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
    // Runs while a and b still exist, as fixture members are destroyed only after TearDown; no
    // registration made for them is left when they go.
    void TearDown() override { MessageCenter::ClearMsgListener(); }
    Listener a{"a"}, b{"b"};
};

TEST_F(MessageCenterTest, HandlersRunInRegistrationOrderWithTheSamePayload) {
    MessageCenter::AddMsgListener(kM, {a, &Listener::hear});
    MessageCenter::AddMsgListener(kM, {b, &Listener::hear});
    const MessageEntity entity{std::nullopt, {std::any(7)}};
    MessageCenter::DispatchMessage(kM, &entity);
    MessageCenter::DispatchMessage(kM);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:7", "b:7", "a", "b"}));
}

TEST_F(MessageCenterTest, UnknownEmptyAndEmptiedNamesDoNothing) {
    MessageCenter::DispatchMessage(MessageName("Nobody"));
    MessageCenter::DispatchMessage(MessageName(""));
    MessageCenter::AddMsgListener(kM, {a, &Listener::hear});
    // From here kM has had a listener and lost it, which the last dispatch covers. The next
    // removal names a message that never had one.
    MessageCenter::RemoveMsgListener(kM, {a, &Listener::hear});
    MessageCenter::RemoveMsgListener(MessageName("Unknown"), {a, &Listener::hear});
    MessageCenter::DispatchMessage(kM);
    EXPECT_TRUE(heard.empty());
}

TEST_F(MessageCenterTest, RemovalMatchesOwnerAndMethodAndTakesOneOfTwins) {
    MessageCenter::AddMsgListener(kM, {a, &Listener::hear});
    MessageCenter::AddMsgListener(kM, {a, &Listener::hear});
    MessageCenter::AddMsgListener(kM, {a, &Listener::other});
    MessageCenter::AddMsgListener(kM, {b, &Listener::hear});
    // Four registrations go in and one comes out. The twins stand next to each other, so the
    // result is the same whichever is taken. The second removal matches b by owner but not by
    // method and must take nothing.
    MessageCenter::RemoveMsgListener(kM, {a, &Listener::hear});   // one of the two
    MessageCenter::RemoveMsgListener(kM, {b, &Listener::other});  // not registered
    MessageCenter::DispatchMessage(kM);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a other", "b"}));
}

// Changes the listeners of kM from inside a handler of kM. It does not own late, which has to
// outlive the registration made for it.
struct Rewirer {
    Listener* late;
    void hear(const MessageEntity*) {
        heard.push_back("rewirer");
        MessageCenter::RemoveMsgListener(kM, {*this, &Rewirer::hear});
        MessageCenter::AddMsgListener(kM, {*late, &Listener::hear});
    }
};

TEST_F(MessageCenterTest, ChangesMadeDuringADispatchApplyFromTheNextOne) {
    Rewirer rewirer{&b};
    MessageCenter::AddMsgListener(kM, {rewirer, &Rewirer::hear});
    MessageCenter::AddMsgListener(kM, {a, &Listener::hear});
    // Starts with rewirer, a. The rewirer takes itself off and adds b, yet a still runs and b does
    // not, as the dispatch works on the list it began with. The table now holds a, b, which the
    // second dispatch shows.
    MessageCenter::DispatchMessage(kM);
    EXPECT_EQ(heard, (std::vector<std::string>{"rewirer", "a"}));
    heard.clear();
    MessageCenter::DispatchMessage(kM);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
}

TEST_F(MessageCenterTest, AFailingHandlerStopsTheDispatchAndReachesTheSender) {
    MessageCenter::AddMsgListener(kM, {a, &Listener::hear});
    MessageCenter::AddMsgListener(kM, {b, &Listener::fail});
    MessageCenter::AddMsgListener(kM, {b, &Listener::hear});
    // The throwing handler sits between two good ones: a has already run and stays in the list,
    // while the hear of b behind it is not reached.
    EXPECT_THROW(MessageCenter::DispatchMessage(kM), std::runtime_error);
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
}

TEST_F(MessageCenterTest, EntityFromAnEmptyArrayHasNoValue) {
    // An empty argument array leaves Value unset instead of holding an array of size 0, so a
    // handler may test Value alone before it reads element 0.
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
    MessageCenter::AddMsgListener(kM, {hearing, &Hearing::hear});
    MessageCenter::DispatchMessage(kM);
    engine.destroy(object);
    engine.tick(testsupport::kFrame);
    // Opened after the destruction, so it collects only lines written from here on, among them
    // those of the second dispatch.
    testsupport::LogCapture logs;
    MessageCenter::DispatchMessage(kM);
    EXPECT_EQ(heard, (std::vector<std::string>{"component"}));
    EXPECT_TRUE(logs.contains("owner is gone"));
}

struct Subscriber : engine::Component {
    void hear(const MessageEntity*) { heard.push_back("heard"); }
    void other(const MessageEntity*) { heard.push_back("other"); }
    // A member of the component, so it is destroyed with it, which takes the registrations away
    // without a call to clear.
    Voltrel::Subscriptions messages;
};

TEST_F(MessageCenterTest, SubscriptionsAreRemovedTogetherByClearOrWithTheirComponent) {
    const MessageName kN{"N"};
    engine::Engine engine{testsupport::headlessOptions()};
    auto& object = engine.createObject("Subscriber");
    auto& subscriber = object.addComponent<Subscriber>();
    subscriber.messages.listen(subscriber, {{kM, &Subscriber::hear}, {kN, &Subscriber::other}});
    MessageCenter::AddMsgListener(kM, {a, &Listener::hear});
    MessageCenter::DispatchMessage(kN);
    subscriber.messages.clear();
    EXPECT_TRUE(subscriber.messages.empty());
    MessageCenter::DispatchMessage(kM);
    subscriber.messages.listen(subscriber, {{kM, &Subscriber::hear}});
    MessageCenter::DispatchMessage(kM);
    engine.destroy(object);
    engine.tick(testsupport::kFrame);
    testsupport::LogCapture logs;
    MessageCenter::DispatchMessage(kM);
    // In order: kN reaches other; after clear, kM reaches only a; after the second listen it
    // reaches a and then the subscriber, now registered behind it; after the destruction only a is
    // left.
    EXPECT_EQ(heard, (std::vector<std::string>{"other", "a", "a", "heard", "a"}));
    EXPECT_FALSE(logs.contains("owner is gone")) << "the destroyed component took its registration with it";
}

TEST_F(MessageCenterTest, TheRecordNamesFilesFromTheSourceTreeHoweverTheCompilerWasGivenThem) {
    using Voltrel::MessageRecord::sourcePath;
    // A path below the source directory loses that prefix, "tests/../ads" is first reduced to
    // "ads", and a path from elsewhere keeps only its file name. The last check takes the path the
    // compiler recorded for this very file.
    EXPECT_EQ(sourcePath(BRIXEL_SOURCE_DIR "/cashout/ReceiveView.cpp"), "cashout/ReceiveView.cpp");
    EXPECT_EQ(sourcePath(BRIXEL_SOURCE_DIR "/tests/../ads/CAd.cpp"), "ads/CAd.cpp");
    EXPECT_EQ(sourcePath("/elsewhere/Generated.cpp"), "Generated.cpp");
    EXPECT_EQ(sourcePath(Voltrel::CallSite::current().file_name()), "tests/services/messaging/MessageCenterTest.cpp");
}

}  // namespace
