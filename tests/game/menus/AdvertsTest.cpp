// The persistent audio and advert component: the singleton and its stored volume, the
// interstitial requested in later levels and shown at the end of the level fade only when it
// has loaded, and destroyed when the menu goes away; the video advert launcher.

#include <gtest/gtest.h>

#include "game/core/SettingsKeys.h"
#include "game/menus/AudioManager.h"
#include "game/menus/LevelsManager.h"
#include "game/menus/MenuScreenLayout.h"
#include "game/menus/VideoAdLauncher.h"
#include "kit/screen/LevelFade.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/services/PlatformServices.h"
#include "tests/game/menus/MenusTestSupport.h"

namespace game::menustest {
namespace {

using Kind = RecordingAds::Record::Kind;

/// Stands for the player controller's creation step, which asks for an interstitial in levels
/// with a scene number of 6 or more.
class AdvertRequester : public Component {
    ENGINE_COMPONENT(AdvertRequester, Component)
public:
    static void Reflect(TypeBuilder<AdvertRequester>&) {}
    void OnCreate() override {
        if (Game().ActiveScene().Number() >= AudioManager::kFirstAdvertScene &&
            AudioManager::instance) {
            AudioManager::instance->RequestInterstitial();
        }
    }
};

class AdvertsTest : public MenusTest {
protected:
    /// Enters a level: a fresh scene with that number and the player's advert request.
    void EnterLevel(int number) {
        StartEmpty(number);
        engine->CreateObject("Player").AddComponent<AdvertRequester>();
    }
    /// Leaves the level through the level fade (black, 2 s) to `scene`, and runs until the
    /// next scene is active.
    void LeaveThroughFade(const std::string& scene) {
        SceneObject& object = engine->CreateObject("LevelLoadFade");
        object.AddComponent<kit::LevelFade>().StartFade(scene, Color{0, 0, 0, 1}, 2, false);
        const Scene* before = &engine->ActiveScene();
        for (int i = 0; i < 400 && &engine->ActiveScene() == before; ++i) engine->Frame();
        ASSERT_NE(&engine->ActiveScene(), before) << "the fade loads " << scene;
    }
};

TEST_F(AdvertsTest,
       TheFirstInstanceRegistersSurvivesLoadsInitialisesTheNetworkAndAppliesTheDefaultVolume) {
    StartEmpty(0);
    AudioManager& manager = MakeAudioManager();
    EXPECT_EQ(AudioManager::instance.Get(), &manager);
    EXPECT_TRUE(manager.isLauncer);
    EXPECT_EQ(manager.Object().GetScene(), &engine->PersistentScene());
    EXPECT_TRUE(ads->Initialized());
    EXPECT_EQ(ads->AppId(), "fixture-app");
    EXPECT_FLOAT_EQ(manager.audio1->Volume(), 0.2f);
    EXPECT_FLOAT_EQ(manager.audio2->Volume(), 0.2f);

    engine->LoadScene("L1");
    engine->Frame();
    EXPECT_EQ(ActiveSceneName(), "L1");
    EXPECT_EQ(AudioManager::instance.Get(), &manager);
}

TEST_F(AdvertsTest, ALaterCopyLeavesTheFirstUntouchedAppliesTheVolumeToItselfAndGoes) {
    engine->Settings().SetFloat(keys::kVol, 0.25f);
    StartEmpty(0);
    AudioManager& first = MakeAudioManager();
    EXPECT_FLOAT_EQ(first.audio2->Volume(), 0.25f);
    EnterLevel(6);
    first.isLauncer = false;
    ASSERT_TRUE(first.HasInterstitial());

    AudioManager& copy = MakeAudioManager("AudioCopy");
    Ref<AudioManager> copyRef = copy;
    EXPECT_EQ(AudioManager::instance.Get(), &first);
    EXPECT_FALSE(first.isLauncer);
    EXPECT_TRUE(first.HasInterstitial());
    EXPECT_FLOAT_EQ(copy.audio1->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(copy.audio2->Volume(), 0.25f);
    engine->Frame();
    EXPECT_FALSE(copyRef) << "removed at the end of the frame";
    EXPECT_EQ(AudioManager::instance.Get(), &first);
}

TEST_F(AdvertsTest, LevelsBelowSixNeitherRequestNorShow) {
    StartEmpty(0);
    MakeAudioManager();
    EnterLevel(5);
    RunReal(2);
    LeaveThroughFade("L5");
    EXPECT_EQ(AdCount(Kind::Request), 0);
    EXPECT_EQ(AdCount(Kind::Interstitial), 0);
}

TEST_F(AdvertsTest,
       DyingInLevelSixShowsTheLoadedInterstitialBeforeTheReloadAndEachRetryRequestsANewOne) {
    StartEmpty(0);
    MakeAudioManager();
    EnterLevel(6);
    EXPECT_EQ(AdCount(Kind::Request), 1);
    ASSERT_EQ(ads->Records().back().id, "fixture-interstitial");
    LeaveThroughFade("L6");
    ASSERT_EQ(AdCount(Kind::Interstitial), 1);
    EXPECT_EQ(ActiveSceneName(), "L6");

    // The reloaded level asks again; its interstitial shows on the next retry.
    engine->CreateObject("Player").AddComponent<AdvertRequester>();
    EXPECT_EQ(AdCount(Kind::Request), 2);
    LeaveThroughFade("L6");
    EXPECT_EQ(AdCount(Kind::Interstitial), 2);
}

TEST_F(AdvertsTest, AnInterstitialThatHasNotLoadedIsNotShownAndItIsShownOnlyOnce) {
    StartEmpty(0);
    AudioManager& manager = MakeAudioManager();
    EnterLevel(7);
    RunReal(0.5);
    manager.ShowInterstitial();
    EXPECT_EQ(AdCount(Kind::Interstitial), 0) << "loads 1 s after the request";
    RunReal(0.6);
    manager.ShowInterstitial();
    manager.ShowInterstitial();
    EXPECT_EQ(AdCount(Kind::Interstitial), 1);
}

TEST_F(AdvertsTest, ShowAndDestroyDoNothingWithoutARequestAndTheFadeToleratesNoAudioManager) {
    EnterLevel(6);
    LeaveThroughFade("L7");
    EXPECT_EQ(AdCount(Kind::Request), 0);
    StartEmpty(0);
    AudioManager& manager = MakeAudioManager();
    manager.ShowInterstitial();
    manager.DestroyInterstitial();
    EXPECT_FALSE(manager.HasInterstitial());
    EXPECT_EQ(AdCount(Kind::Interstitial), 0);
}

TEST_F(AdvertsTest, OpeningALevelFromTheMenuDestroysTheInterstitialLeftFromThePreviousLevel) {
    StartEmpty(0);
    AudioManager& manager = MakeAudioManager();
    EnterLevel(6);
    LeaveThroughFade("Menu");
    ASSERT_EQ(ActiveSceneName(), "Menu");
    EXPECT_EQ(AdCount(Kind::Interstitial), 1) << "shown on the way to the menu";
    EXPECT_TRUE(manager.HasInterstitial()) << "still held while the menu is up";

    engine->Frame();
    engine->LoadScene("L2");
    engine->Frame();
    EXPECT_EQ(ActiveSceneName(), "L2");
    EXPECT_FALSE(manager.HasInterstitial()) << "the menu's removal step destroyed it";
}

TEST_F(AdvertsTest, TheVideoLauncherShowsTheBuildsPlacement) {
    StartEmpty(kMenuScene);
    VideoAdLauncher& launcher = engine->CreateObject("Video").AddComponent<VideoAdLauncher>();
    launcher.ShowVideoAd();
    ASSERT_EQ(AdCount(Kind::Video), 1);
    EXPECT_EQ(ads->Records().back().id, "video");
}

TEST_F(AdvertsTest, AVideoWatchedToItsEndGrantsOneBlueGemAtOnceAndOneClosedEarlyNone) {
    StartEmpty(kMenuScene);
    StoredSettings& settings = engine->Settings();
    VideoAdLauncher& launcher = engine->CreateObject("Video").AddComponent<VideoAdLauncher>();
    const struct {
        const char* what;
        bool watched;
        int before;  ///< stored count before the video; -1: the key is absent
        int after;
    } cases[] = {
        {"watched, from two gems", true, 2, 3},
        {"closed early", false, 3, 3},
        {"watched, the key absent", true, -1, 1},
        {"watched, from none", true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before < 0) {
            settings.DeleteKey(keys::kBlueDiamonds);
        } else {
            settings.SetInt(keys::kBlueDiamonds, c.before);
        }
        launcher.ShowVideoAd();
        ASSERT_TRUE(ads->VideoPlaying());
        EXPECT_EQ(settings.GetInt(keys::kBlueDiamonds, -1), c.before) << "nothing before its end";
        if (c.watched) {
            ads->FinishVideo();
        } else {
            ads->CloseVideo();
        }
        EXPECT_EQ(settings.GetInt(keys::kBlueDiamonds, -1), c.after);
    }
    // The reward does not need the menu: a video that ends after the launcher is gone still pays.
    launcher.ShowVideoAd();
    engine->Destroy(launcher.Object());
    engine->Frame();
    ads->FinishVideo();
    EXPECT_EQ(settings.GetInt(keys::kBlueDiamonds, -1), 2);
}

}  // namespace
}  // namespace game::menustest
