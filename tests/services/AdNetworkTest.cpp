// The ad networks: the recording one of tests and headless runs (loaded a set time after the
// request, every request and show recorded), the frequency cap on the real clock, and the
// build settings that configure them.

#include <gtest/gtest.h>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/services/AdFrequencyCap.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/engine/services/RecordingAds.h"

namespace engine {
namespace {

using Kind = RecordingAds::Record::Kind;

// Zero for both values turns the frequency cap off, so tests built on it see load timing alone;
// the other fields, such as the load time, keep their defaults.
AdSettings NoCap() {
    AdSettings s;
    s.minIntervalSeconds = 0;
    s.firstDelaySeconds = 0;
    return s;
}

TEST(RecordingAdsTest, AnInterstitialLoadsOneSecondAfterItsRequestAndShowsOnce) {
    double now = 0;
    // The lambda refers to `now`, so assigning to the variable moves the network's clock. `now` is
    // declared first because it must outlive the network that reads it.
    RecordingAds ads(NoCap(), [&now] { return now; });
    ads.Initialize("app");
    ads.Initialize("other");
    EXPECT_EQ(ads.AppId(), "app") << "initialised once";

    std::unique_ptr<Interstitial> ad = ads.CreateInterstitial("unit");
    EXPECT_FALSE(ad->IsLoaded()) << "not loading before its request";
    // The clock moves before the request, which shows that the second is counted from LoadAd and
    // not from creation: 5 + 1 = 6, so 5.99 is just short and 6 is enough.
    now = 5;
    ad->LoadAd(AdRequest::Default());
    now = 5.99;
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    EXPECT_EQ(ads.Count(Kind::Interstitial), 0) << "a show before the load does nothing";
    now = 6;
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    // The first show uses the ad up, so the second must leave no record, just like the show before
    // the load.
    ad->Show();
    ASSERT_EQ(ads.Count(Kind::Interstitial), 1);
    EXPECT_EQ(ads.Records().back().id, "unit");
    EXPECT_DOUBLE_EQ(ads.Records().back().realTime, 6);
    EXPECT_FALSE(ad->IsLoaded()) << "a shown interstitial is used up";
    EXPECT_EQ(ads.Count(Kind::Request), 1);
}

TEST(RecordingAdsTest, ADestroyedInterstitialNeverLoadsAndMayOutliveItsNetwork) {
    double now = 0;
    auto ads = std::make_unique<RecordingAds>(NoCap(), [&now] { return now; });
    std::unique_ptr<Interstitial> ad = ads->CreateInterstitial("unit");
    ad->LoadAd(AdRequest::Default());
    // Destroyed while its load is still pending; 3 is well past the one second it would have
    // needed.
    ad->Destroy();
    now = 3;
    EXPECT_FALSE(ad->IsLoaded());
    ad->LoadAd(AdRequest::Default());
    EXPECT_FALSE(ad->IsLoaded());

    // The network is freed while this ad's load is pending. At 10 the load time is long over, so a
    // false answer comes from the network being gone, and both IsLoaded and Show must cope without
    // it.
    std::unique_ptr<Interstitial> orphan = ads->CreateInterstitial("unit");
    orphan->LoadAd(AdRequest::Default());
    ads.reset();
    now = 10;
    EXPECT_FALSE(orphan->IsLoaded());
    orphan->Show();
}

TEST(RecordingAdsTest, TheVideoIsRecordedByPlacementAndOnlyAVideoWatchedToItsEndIsReported) {
    // The clock can stand still at 1.5 because a video ends through FinishVideo or CloseVideo, not
    // through time passing.
    RecordingAds ads(NoCap(), [] { return 1.5; });
    int watched = 0;
    ads.Show("video", [&watched] { ++watched; });
    ASSERT_EQ(ads.Count(Kind::Video), 1);
    EXPECT_EQ(ads.Records()[0].id, "video");
    EXPECT_TRUE(ads.VideoPlaying());
    ads.FinishVideo();
    // With no video playing any more, a second finish has no callback left to run.
    ads.FinishVideo();
    EXPECT_EQ(watched, 1) << "reported once, when it ended";
    EXPECT_FALSE(ads.VideoPlaying());

    ads.Show("video", [&watched] { ++watched; });
    // Closing drops the callback along with the video, so the finish that follows finds nothing to
    // report and `watched` keeps its 1 from the first video.
    ads.CloseVideo();
    ads.FinishVideo();
    EXPECT_EQ(watched, 1) << "closed early: never reported";

    // A second video replaces the first, whose end is then never reported.
    int first = 0, second = 0;
    ads.Show("video", [&first] { ++first; });
    ads.Show("video", [&second] { ++second; });
    ads.FinishVideo();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(AdFrequencyCapTest, HoldsInTheFirstMinutesAndAfterEachShowAndZeroTurnsItOff) {
    // The interval comes first, then the first delay: 90 s between shows and none before 120 s.
    // Both limits are inclusive, so 120 is allowed, and after a show at 130 the next is allowed at
    // 130 + 90 = 220.
    AdFrequencyCap cap(90, 120);
    EXPECT_FALSE(cap.Allows(0));
    EXPECT_FALSE(cap.Allows(119.9));
    EXPECT_TRUE(cap.Allows(120));
    cap.NoteShown(130);
    EXPECT_FALSE(cap.Allows(219.9));
    EXPECT_TRUE(cap.Allows(220));

    AdFrequencyCap off(0, 0);
    EXPECT_TRUE(off.Allows(0));
    off.NoteShown(1);
    EXPECT_TRUE(off.Allows(1));
}

TEST(RecordingAdsTest, WhileTheCapHoldsALoadedInterstitialReportsItHasNotLoaded) {
    AdSettings settings;
    settings.minIntervalSeconds = 90;
    settings.firstDelaySeconds = 120;
    double now = 0;
    RecordingAds ads(settings, [&now] { return now; });
    std::unique_ptr<Interstitial> first = ads.CreateInterstitial("unit");
    first->LoadAd(AdRequest::Default());
    // The load itself is over by now, so only the first delay of 120 s can still hold the ad back.
    now = 60;
    EXPECT_FALSE(first->IsLoaded()) << "none in the first two minutes";
    now = 121;
    ASSERT_TRUE(first->IsLoaded());
    first->Show();

    std::unique_ptr<Interstitial> second = ads.CreateInterstitial("unit");
    second->LoadAd(AdRequest::Default());
    // This ad was requested at 121, right after the first was shown, and has had time to load.
    // Only 200 - 121 = 79 s have passed since that show, so the cap hides it until 121 + 90 = 211.
    now = 200;
    EXPECT_FALSE(second->IsLoaded()) << "within 90 s of the last";
    // Show obeys the cap as well as IsLoaded does. The refused show must not use the ad up, or it
    // could not report itself loaded at 211.
    second->Show();
    EXPECT_EQ(ads.Count(Kind::Interstitial), 1);
    now = 211;
    EXPECT_TRUE(second->IsLoaded());
}

TEST(AdSettingsTest, ComeFromTheBuildSettingsAndAWrongTypeKeepsTheDefault) {
    const Project project =
        Project::Load(std::string(ARROWTIME_SOURCE_DIR) + "/tests/services/content");
    const AdSettings s = ReadAdSettings(project);
    EXPECT_EQ(s.appId, "services-app");
    EXPECT_EQ(s.interstitialUnitId, "services-interstitial");
    EXPECT_EQ(s.videoPlacement, "video");
    EXPECT_DOUBLE_EQ(s.minIntervalSeconds, 30);
    EXPECT_DOUBLE_EQ(s.firstDelaySeconds, 10);
    EXPECT_DOUBLE_EQ(s.recordingLoadSeconds, 2);

    const Project plain = Project::Load(std::string(ARROWTIME_SOURCE_DIR) + "/tests/fixtures");
    const AdSettings defaults = ReadAdSettings(plain);
    EXPECT_DOUBLE_EQ(defaults.minIntervalSeconds, 90);
    EXPECT_DOUBLE_EQ(defaults.firstDelaySeconds, 120);
    EXPECT_EQ(defaults.videoPlacement, "video");
}

TEST(PlatformServicesTest, RecordsByDefaultOnTheEnginesRealClock) {
    // The start options are static and outlast a test, so they are reset before the engine is
    // built and its services start in the default mode.
    PlatformServices::SetStartOptions({});
    EngineOptions options;
    options.contentRoot = std::string(ARROWTIME_SOURCE_DIR) + "/tests/services/content";
    Engine engine(std::move(options));
    PlatformServices& services = PlatformServices::Get();
    ASSERT_EQ(services.Mode(), ServiceMode::Recording);
    ASSERT_NE(services.Recording(), nullptr);
    EXPECT_EQ(services.House(), nullptr);
    EXPECT_FALSE(services.HoldsGame());

    std::unique_ptr<Interstitial> ad =
        services.Ads().CreateInterstitial(services.Adverts().interstitialUnitId);
    // This content sets a first delay of 10 s, which has to pass before the cap lets a loaded ad
    // show itself. Its load time is 2 s, so the ad is not ready after 1.9 s but is after 1.9 + 0.2
    // = 2.1 s.
    engine.RunSeconds(10);
    ad->LoadAd(AdRequest::Default());
    engine.RunSeconds(1.9);
    EXPECT_FALSE(ad->IsLoaded());
    engine.RunSeconds(0.2);
    EXPECT_TRUE(ad->IsLoaded());

    // Headless runs open nothing: the URL is recorded.
    EXPECT_TRUE(services.Urls().Open("https://example.org/store"));
    EXPECT_EQ(services.Urls().Opened(), std::vector<std::string>{"https://example.org/store"});
    EXPECT_FALSE(services.Urls().Open("file:///etc/passwd"));
}

}  // namespace
}  // namespace engine
