/*
 * Tests the singleton service centres against settings written to a test game data folder as
 * framework.xml. AdsCenter is checked for enabling by an exact platform list, for its started
 * state and for the order of controller calls, and AdsPauseSentry for nesting. InfoMailCenter is
 * checked without and with a rating implementation. Facebook, GameSocialCenter, Clipboard and
 * Reachability are checked for their fallback answers and the records they log. Each test writes
 * its settings before it first asks a centre.
 */
#include "engine/services/AdsCenter.h"
#include "engine/services/AdsPauseSentry.h"
#include "engine/services/Clipboard.h"
#include "engine/services/Facebook.h"
#include "engine/services/GameSocialCenter.h"
#include "engine/services/InfoMailCenter.h"
#include "engine/services/Reachability.h"

#include "support/FakeWindow.h"
#include "support/GameDataFolder.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// Records each controller call as "show" or "hide", in call order, so tests can compare whole
// sequences.
class RecordingAds : public AdsController {
public:
    void ShowAds() override { calls.push_back("show"); }
    void HideAds() override { calls.push_back("hide"); }
    std::vector<std::string> calls;
};

class ServiceCentresTest : public ::testing::Test {
protected:
    void WriteSettings(const std::string & body) const
    {
        data.Write("xml/framework.xml", "<framework>" + body + "</framework>");
    }

    test::GameDataFolder data;
    const RefCounterPtr<RecordingAds> ads{new RecordingAds()};
};

TEST_F(ServiceCentresTest, AdsAreEnabledOnlyWhenThePlatformIsListedExactly)
{
    // The expected results show that entries are trimmed (" iOS , PC " enables) but compared with
    // case ("pc" does not). They also show that PC is the platform these tests run on.
    const std::pair<const char *, bool> cases[] = {
        {" iOS , PC ", true}, {"PC", true}, {"pc", false}, {"iOS,Android", false}, {"", false}};
    for (const auto & [platforms, enabled] : cases) {
        // Each case uses a fresh folder, and IsEnabled is expected to follow the file just
        // written, even though the centre is a singleton.
        test::GameDataFolder folder;
        folder.Write("xml/framework.xml",
            std::string("<framework><Ads><EnabledPlatforms>") + platforms + "</EnabledPlatforms></Ads></framework>");
        EXPECT_EQ(AdsCenter::Instance().IsEnabled(), enabled) << platforms;
    }
}

TEST_F(ServiceCentresTest, ADisabledCentreIgnoresItsControllerButKeepsTheStartedState)
{
    WriteSettings("<Ads><EnabledPlatforms>iOS,Android</EnabledPlatforms></Ads>");
    AdsCenter & center = AdsCenter::Instance();
    center.SetController(ads);
    center.StartAds();
    // The started state follows StartAds even when ads are disabled, but the controller is never
    // called.
    EXPECT_TRUE(center.IsStarted());
    center.StopAds();
    EXPECT_THAT(ads->calls, IsEmpty());
}

TEST_F(ServiceCentresTest, AControllerSetWhileAdsRunShowsThemAtOnce)
{
    WriteSettings("<Ads><EnabledPlatforms>PC</EnabledPlatforms></Ads>");
    AdsCenter & center = AdsCenter::Instance();
    center.StartAds();
    // Ads are already started when the controller arrives, so it is shown at once. StopAds then
    // hides it.
    center.SetController(ads);
    center.StopAds();
    EXPECT_THAT(ads->calls, ElementsAre("show", "hide"));
}

TEST_F(ServiceCentresTest, NestedSentriesRestoreOnlyWhatTheyStopped)
{
    WriteSettings("<Ads><EnabledPlatforms>PC</EnabledPlatforms></Ads>");
    AdsCenter & center = AdsCenter::Instance();
    center.SetController(ads);
    {
        // A sentry made while ads are stopped records nothing and does not start them when it
        // ends.
        AdsPauseSentry whileStopped;
    }
    EXPECT_THAT(ads->calls, IsEmpty());
    center.StartAds();
    {
        AdsPauseSentry outer;
        EXPECT_FALSE(center.IsStarted());
        {
            // The inner sentry finds ads already stopped by the outer one, so it restarts nothing.
            // Only the outer sentry's end brings back the final "show".
            AdsPauseSentry inner;
        }
        EXPECT_FALSE(center.IsStarted());
    }
    EXPECT_TRUE(center.IsStarted());
    EXPECT_THAT(ads->calls, ElementsAre("show", "hide", "show"));
}

TEST_F(ServiceCentresTest, InfoMailCenterWithoutImplementationsAnswersFalse)
{
    WriteSettings("<InfoMail><EnabledPlatforms>Android, PC</EnabledPlatforms></InfoMail>");
    InfoMailCenter & center = InfoMailCenter::Instance();
    test::FakeWindow window(VideoMode(640, 480, 32), false);
    // True because "Android, PC" lists PC. The calls that follow have no implementation behind
    // them, and the test expects each query to answer false.
    EXPECT_TRUE(center.CanSendInfoMail());
    center.SendInfoMail(window, "welcome");
    center.ShowMoreGames(window);
    center.ShowSpecialURL(window, "support");
    center.RateEvent(true);
    EXPECT_FALSE(center.IsInfoMailSent("welcome"));
    EXPECT_FALSE(center.IsAlreadyRated());
    EXPECT_FALSE(center.RateAlert());
    EXPECT_FALSE(center.RateNow());

    class AlwaysRated : public InfoRatingImpl {
    public:
        bool IsAlreadyRated() override { return true; }
        void RateEvent(bool) override {}
        bool RateAlert() override { return true; }
        bool RateNow() override { return true; }
    };
    center.SetRatingImpl(new AlwaysRated());
    EXPECT_TRUE(center.IsAlreadyRated());
    EXPECT_TRUE(center.RateNow());
}

TEST_F(ServiceCentresTest, ThePlatformHasNoSocialServicesClipboardOrOutage)
{
    test::LogCapture log;
    test::FakeWindow window(VideoMode(640, 480, 32), false);
    Facebook & facebook = Facebook::Instance();
    EXPECT_FALSE(facebook.IsAvailable());
    EXPECT_FALSE(facebook.IsConnected());
    EXPECT_FALSE(facebook.Connect(window));
    GameSocialCenter & social = GameSocialCenter::Instance();
    EXPECT_FALSE(social.IsAvailable());
    EXPECT_FALSE(social.IsConnected());
    EXPECT_EQ(social.GetPlayerName(), "");
    social.ResetAchievements();
    std::string text = "unchanged";
    Clipboard::Instance().SetText("copied");
    EXPECT_FALSE(Clipboard::Instance().GetText(text));
    EXPECT_TRUE(Reachability::Instance().IsReachable());
    // Facebook's three calls and GameSocialCenter's four make up the seven records, with Connect
    // at index 2 and ResetAchievements at index 6. So the Clipboard and Reachability calls are
    // expected to log nothing.
    ASSERT_EQ(log.Records().size(), 7u);
    EXPECT_THAT(log.Records()[2],
        Pair(e_LogRecord::Info, "Facebook::Connect called; the service is not available on this platform."));
    EXPECT_THAT(log.Records()[6],
        Pair(e_LogRecord::Info, "GameSocialCenter::ResetAchievements called; the service is not available on this platform."));
}

} // namespace
} // namespace zyn
