// The house-ad service: loads with a random latency or fails, and its full-screen card holds
// the game until the player closes it after the countdown.

#include <gtest/gtest.h>

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/services/HouseAds.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/ui/UiTypes.h"

namespace engine {
namespace {

// A fail chance of 0 makes every load succeed and 1 makes every load fail, so no test hangs on a
// random draw. The countdowns of 5 and 15 s differ so that a test can tell which kind of card it
// has, and the cap is off.
AdSettings Settings(double failChance) {
    AdSettings s;
    s.minIntervalSeconds = 0;
    s.firstDelaySeconds = 0;
    s.houseLoadMinSeconds = 0.5;
    s.houseLoadMaxSeconds = 1.5;
    s.houseLoadFailChance = failChance;
    s.houseInterstitialCountdown = 5;
    s.houseVideoCountdown = 15;
    return s;
}

TEST(HouseAdsTest, LoadsWithinTheLatencyRangeOrFails) {
    double now = 0;
    HouseAds loads(Settings(0), 7, [&now] { return now; });
    HouseAds fails(Settings(1), 7, [&now] { return now; });
    // The latency is random, so the range is tried on twenty fresh ads, with the clock put back to
    // 0 before each request.
    for (int i = 0; i < 20; ++i) {
        now = 0;
        std::unique_ptr<Interstitial> ad = loads.CreateInterstitial("unit");
        ad->LoadAd(AdRequest::Default());
        // Just under the 0.5 s minimum no draw can have loaded; at the 1.5 s maximum every draw
        // must have, the limit included.
        now = 0.49;
        EXPECT_FALSE(ad->IsLoaded());
        now = 1.5;
        EXPECT_TRUE(ad->IsLoaded());

        std::unique_ptr<Interstitial> failed = fails.CreateInterstitial("unit");
        failed->LoadAd(AdRequest::Default());
        // Far beyond the longest latency, so a false answer here means the load failed and is not
        // merely slow.
        now = 100;
        EXPECT_FALSE(failed->IsLoaded());
    }
}

// Runs a live-mode engine next to a house network of its own, whose countdown follows `wall`.
// Loading follows the engine's clock instead, so tests call RunSeconds to get an ad loaded and add
// to `wall` to run a card's countdown down.
class HouseCardTest : public ::testing::Test {
protected:
    HouseCardTest() {
        RegisterUiTypes();
        // Set before the engine is constructed, because the services take their mode from these
        // options when they start; without them they would only record.
        PlatformServices::SetStartOptions({ServiceMode::Live});
        EngineOptions options;
        options.contentRoot = std::string(ARROWTIME_SOURCE_DIR) + "/tests/services/content";
        engine = std::make_unique<Engine>(std::move(options));
        input = &engine->Service<InputSystem>();
        ui = &engine->Service<UiSystem>();
        engine->StartScene(0);
        // A house network on a wall clock the test moves.
        house = std::make_unique<HouseAds>(Settings(0), 1, nullptr, [this] { return wall; });
    }
    // The options are static, so they go back to the default here, or the next test in the process
    // would start live services too.
    ~HouseCardTest() override { PlatformServices::SetStartOptions({}); }

    /// A tap on the card's close button through held frames.
    void TapClose() {
        // No engine frame runs while a card is up, so the layout is brought up to date by hand
        // before the button's rectangle is read. A card must be showing, as the button is used
        // without a null check. Press and release go into separate held frames.
        ui->UpdateLayout();
        const Rect r = house->CloseButton()->ScreenRect();
        input->InjectPointer(0, PointerPhase::Down, r.x + r.width / 2, r.y + r.height / 2);
        Held();
        input->InjectPointer(0, PointerPhase::Up, r.x + r.width / 2, r.y + r.height / 2);
        Held();
    }
    /// What PlatformServices::HeldFrame does, for this test's network.
    void Held() {
        // The frame number moves on but the clocks do not. Input is read before the UI handles it,
        // and the network ticks last, so a button enabled by Tick can first be pressed in the next
        // held frame.
        ++engine->Clock().frame;
        input->OnInput();
        ui->OnInput();
        house->Tick();
    }

    std::unique_ptr<Engine> engine;
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
    // Wall-clock seconds for the card's countdown. Only differences count, so the starting value
    // does not matter.
    double wall = 1000;
    // Declared last so that it is destroyed first, while the engine holding its card and the
    // `wall` its clock reads still exist.
    std::unique_ptr<HouseAds> house;
};

TEST_F(HouseCardTest, TheCardCoversTheScreenAndClosesOnlyAfterItsCountdown) {
    engine->RunSeconds(1);
    std::unique_ptr<Interstitial> ad = house->CreateInterstitial("unit");
    ad->LoadAd(AdRequest::Default());
    engine->RunSeconds(2);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    ASSERT_TRUE(house->CardShowing());
    SceneObject* card = engine->FindObject(HouseAds::kCardName);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetScene(), &engine->PersistentScene())
        << "the card stays over the next scene load";
    ASSERT_NE(house->CloseButton(), nullptr);
    EXPECT_FALSE(house->CloseButton()->isEnabled);
    EXPECT_DOUBLE_EQ(house->SecondsUntilClosable(), 5);

    // Kept to show at the end that the taps, the refused close and the real close left the
    // engine's real time where it was.
    const double realBefore = engine->Clock().real;
    TapClose();
    EXPECT_TRUE(house->CardShowing()) << "the button does nothing during the countdown";
    // A direct Close is refused during the countdown too, so the rule does not rest on the
    // disabled button alone.
    house->Close();
    EXPECT_TRUE(house->CardShowing());

    wall += 5;
    // This held frame lets Tick notice that 5 s have passed and enable the button; the tap after
    // it then meets a working one.
    Held();
    EXPECT_TRUE(house->CloseButton()->isEnabled);
    TapClose();
    EXPECT_FALSE(house->CardShowing());
    EXPECT_DOUBLE_EQ(engine->Clock().real, realBefore) << "no frame ran while the card was up";
    // A full frame runs before the lookup, to give the closed card's object the chance to be
    // removed.
    engine->Frame();
    EXPECT_EQ(engine->FindObject(HouseAds::kCardName, true), nullptr);
    EXPECT_EQ(house->CardsShown(), 1);
}

TEST_F(HouseCardTest, TheVideoCardCountsDownLongerSilencesTheGameAndOneCardShowsAtATime) {
    AudioSystem& sound = engine->Service<AudioSystem>();
    house->Show("video", nullptr);
    EXPECT_TRUE(sound.IsMuted());
    // With a card already up this show is ignored: the count stays at 1 and the countdown at 15.
    house->Show("video", nullptr);
    EXPECT_EQ(house->CardsShown(), 1);
    EXPECT_DOUBLE_EQ(house->SecondsUntilClosable(), 15);
    // Ten seconds would be enough for an interstitial's 5 s, so a button still disabled proves the
    // video's own 15 s apply.
    wall += 10;
    house->Tick();
    EXPECT_FALSE(house->CloseButton()->isEnabled);
    wall += 5;
    house->Tick();
    house->Close();
    EXPECT_FALSE(house->CardShowing());
    EXPECT_FALSE(sound.IsMuted());
}

TEST_F(HouseCardTest, AVideoCardIsWatchedWhenItsCountdownRunsOutWhileItIsUp) {
    int watched = 0;
    house->Show("video", [&watched] { ++watched; });
    wall += 14.9;
    house->Tick();
    EXPECT_EQ(watched, 0) << "still counting down";
    wall += 0.1;
    // The callback runs from Tick when the countdown ends, without waiting for the player to close
    // the card.
    house->Tick();
    EXPECT_EQ(watched, 1) << "the countdown ran out with the card up";
    house->Tick();
    house->Close();
    EXPECT_EQ(watched, 1) << "told once; closing afterwards changes nothing";

    // An interstitial's card is no video: nobody is told when its countdown ends.
    std::unique_ptr<Interstitial> ad = house->CreateInterstitial("unit");
    ad->LoadAd(AdRequest::Default());
    engine->RunSeconds(2);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    ASSERT_TRUE(house->CardShowing());
    // Past both countdowns, so a callback left over from the earlier video would have shown up as
    // a second count.
    wall += 20;
    house->Tick();
    house->Close();
    EXPECT_EQ(watched, 1);
}

TEST_F(HouseCardTest, AVideoCardTakenDownBeforeItsCountdownEndsTellsNobody) {
    int watched = 0;
    house->Show("video", [&watched] { ++watched; });
    wall += 10;
    house->Tick();
    house->Close();
    EXPECT_TRUE(house->CardShowing()) << "its button does not work yet";
    // The network shut down with the card up: the video was not watched to its end.
    house.reset();
    // In all 20 s have now passed, more than the 15 needed, yet neither destroying the network nor
    // the time after it may run the callback.
    wall += 10;
    EXPECT_EQ(watched, 0);
}

TEST_F(HouseCardTest, TheLiveServicesHoldTheGameWhileTheirCardIsUp) {
    PlatformServices& services = PlatformServices::Get();
    // This is the engine's own house network, not the fixture's `house`, so moving `wall` has no
    // effect on its card.
    ASSERT_NE(services.House(), nullptr);
    EXPECT_FALSE(services.HoldsGame());
    services.Videos().Show(services.Adverts().videoPlacement, nullptr);
    EXPECT_TRUE(services.HoldsGame());
    const double real = engine->Clock().real, game = engine->Clock().game;
    // A held frame keeps the card going while real and game time both stand still, which is why
    // the countdown cannot run on either of them.
    services.HeldFrame();
    EXPECT_TRUE(services.HoldsGame());
    Button* close = services.House()->CloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isEnabled) << "counting down on the wall clock";
    EXPECT_DOUBLE_EQ(engine->Clock().real, real);
    EXPECT_DOUBLE_EQ(engine->Clock().game, game);
}

}  // namespace
}  // namespace engine
