// The analytics gateway: silent until the service is ready, then every event with its typed parameters.
#include "analytics/CData.h"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "analytics/CDataEvenName.h"
#include "platform/analytics/LocalAnalytics.h"
#include "tests/support/EngineFixture.h"

using Voltrel::Analytics::CData;
using Voltrel::Analytics::CDataEvenName;
using platform::AnalyticsParameter;
using platform::RecordedEvent;

namespace {

// The tests drive the static CData gateway against a LocalAnalytics and compare what it recorded,
// parameter types included. SetService alone leaves the gateway closed; StartService opens it, and
// events logged earlier are dropped, not queued. The open state is shared by the whole process, so
// creating an engine resets it. The last test uses LocalAnalytics without the gateway to check its
// file.
class CDataTest : public testsupport::EngineTest {
protected:
    platform::LocalAnalytics service;
};

TEST_F(CDataTest, DropsEverythingUntilTheDependencyCheckPassesThenSendsWithParameters) {
    CData::SetService(&service);
    CData::LogEvent(CDataEvenName::C_Init);
    CData::LogAdEvent(CDataEvenName::C_Ad_Rewarded_WillDidShow, "LossPanel", "Skip_btn");
    CData::GameBegin("2", "5");
    EXPECT_FALSE(CData::isOK());
    EXPECT_TRUE(service.events().empty());

    CData::StartService(service);
    ASSERT_TRUE(CData::isOK());
    EXPECT_TRUE(service.collectionEnabled());
    EXPECT_EQ(service.sessionTimeout(), std::chrono::minutes(30));

    CData::LogAdEvent(CDataEvenName::C_Ad_Banner_DidHide, "Banner", "Bottom");
    CData::GameEnd("1", "7", 3);
    // The recorded name is the constant's text, "C_P_001", which differs from the constant's own
    // name.
    CData::LogEvent(CDataEvenName::C_P_PP);
    CData::LogEvent("Screen", "seconds", 1.5);
    CData::LogEvent("Screen", "count", std::int32_t{4});

    // The list starts with the first event after StartService, so an earlier one sent late would
    // break the comparison. Types count as well: the plain 3 given to GameEnd is recorded as a
    // 64-bit integer, while the 4 stays 32-bit.
    const std::vector<RecordedEvent> expected{
        {"C_Ad_Banner_DidHide", {{"ad_scenes", std::string("Banner")}, {"ad_position", std::string("Bottom")}}},
        {"C_Game_Level_End",
         {{"gameType", std::string("1")}, {"levelID", std::string("7")}, {"result", std::int64_t{3}}}},
        {"C_P_001", {}},
        {"Screen", {{"seconds", 1.5}}},
        {"Screen", {{"count", std::int32_t{4}}}},
    };
    EXPECT_EQ(service.events(), expected);
}

TEST_F(CDataTest, AFreshEngineStartsWithAClosedGateway) {
    CData::StartService(service);
    ASSERT_TRUE(CData::isOK());
    {
        // Constructing a second engine is enough to close the gateway, even though the service it
        // was opened with is still alive.
        engine::Engine other{testsupport::headlessOptions()};
        EXPECT_FALSE(CData::isOK());
        CData::LogEvent(CDataEvenName::C_Play);
    }
    EXPECT_TRUE(service.events().empty());
}

TEST(LocalAnalyticsFile, WritesOneJsonLinePerEventWithTypedParameters) {
    const auto folder = std::filesystem::temp_directory_path() / ("brixel-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
        platform::LocalAnalytics service(folder);
        service.logEvent("C_Game_Level_End", {{"levelID", std::string("7")}, {"result", std::int64_t{3}}});
        service.logEvent("C_Play", {});
        // The service is still open while the file is read, so its lines must be written out
        // first.
        service.flush();
        std::ifstream in(service.file());
        std::string first, second;
        ASSERT_TRUE(std::getline(in, first) && std::getline(in, second));
        const auto event = nlohmann::json::parse(first);
        EXPECT_EQ(event["event"], "C_Game_Level_End");
        // Parameters are stored as an array in the order they were passed, so index 0 is levelID
        // and index 1 is result.
        EXPECT_EQ(event["params"][0]["type"], "string");
        EXPECT_EQ(event["params"][1]["type"], "int64");
        EXPECT_EQ(event["params"][1]["value"], 3);
        EXPECT_EQ(nlohmann::json::parse(second)["event"], "C_Play");
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
