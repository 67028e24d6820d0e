// The small menus: the volume slider, the rate prompt, the waiting screen, the diagnostic
// component and the settings panel's language and sensitivity choices.

#include <gtest/gtest.h>

#include "game/core/SettingsKeys.h"
#include "game/menus/AudioManager.h"
#include "game/menus/DebugTest.h"
#include "game/menus/MenuScreenLayout.h"
#include "game/menus/MenuSettingsKeys.h"
#include "game/menus/RateInside.h"
#include "game/menus/RatePromptLayout.h"
#include "game/menus/SettingsPanel.h"
#include "game/menus/VolumeManager.h"
#include "game/menus/WaitingMenu.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Localisation.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/UiSystem.h"
#include "tests/game/menus/MenusTestSupport.h"

namespace game::menustest {
namespace {

// Pairs a slider with the audio manager's two sources. The tests make the audio manager before the
// slider, and the first frame brings the stored or default volume to the slider.
class VolumeTest : public MenusTest {
protected:
    /// A volume slider at the centre of the screen.
    Slider& MakeVolumeSlider() {
        SceneObject& object = engine->CreateObject("Volume");
        Slider& slider = object.AddComponent<Slider>();
        slider.size = {600, 40};
        // Sits on the same object as the slider and is added after it, so the slider already
        // exists when this component is created.
        object.AddComponent<VolumeManager>();
        return slider;
    }
};

TEST_F(VolumeTest, OpensAtTheStoredVolumeAndAppliesItToBothSources) {
    // Stored before anything is built, since the slider takes its opening value from here.
    engine->Settings().SetFloat(keys::kVol, 0.25f);
    StartEmpty(kMenuScene);
    AudioManager& audio = MakeAudioManager();
    Slider& slider = MakeVolumeSlider();
    // Moves both sources away from the expected 0.25, so the check proves that opening the slider
    // really sets them.
    audio.audio1->SetVolume(1);
    audio.audio2->SetVolume(1);
    engine->Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    EXPECT_FLOAT_EQ(audio.audio1->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(audio.audio2->Volume(), 0.25f);
}

TEST_F(VolumeTest, DraggedToPointEightBothSourcesPlayAtPointThreeAndTheDragEndStoresPointThree) {
    StartEmpty(kMenuScene);
    AudioManager& audio = MakeAudioManager();
    Slider& slider = MakeVolumeSlider();
    engine->Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 0.2f) << "no stored volume: 0.2";
    // ScreenPointFor turns a slider value into pixels, so the layout has to be current first.
    ui->UpdateLayout();

    const Vec2 from = slider.ScreenPointFor(0.2f), to = slider.ScreenPointFor(0.8f);
    input->InjectPointer(0, PointerPhase::Down, from.x, from.y);
    engine->Frame();
    input->InjectPointer(0, PointerPhase::Move, to.x, to.y);
    engine->Frame();
    EXPECT_NEAR(slider.Value(), 0.8f, 0.01f);
    // The handle stays at 0.8 while the sources get 0.3: a high value is limited on its way to the
    // audio, not on the slider. The limited value is also the one stored, so the slider would next
    // open at 0.3.
    EXPECT_FLOAT_EQ(audio.audio1->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(audio.audio2->Volume(), 0.3f);
    EXPECT_FALSE(engine->Settings().HasKey(keys::kVol)) << "stored only when the drag ends";

    input->InjectPointer(0, PointerPhase::Up, to.x, to.y);
    engine->Frame();
    // The fallback of -1 cannot be a volume, so a missing key would not pass for a stored one.
    EXPECT_FLOAT_EQ(engine->Settings().GetFloat(keys::kVol, -1), 0.3f);
}

TEST_F(VolumeTest, ASmallValueIsUsedAsItIs) {
    StartEmpty(kMenuScene);
    AudioManager& audio = MakeAudioManager();
    Slider& slider = MakeVolumeSlider();
    engine->Frame();
    // No frame runs between this call and the checks, so the change has to reach the sources
    // within SetValue itself.
    slider.SetValue(0.1f);
    EXPECT_FLOAT_EQ(audio.audio1->Volume(), 0.1f);
    EXPECT_FLOAT_EQ(audio.audio2->Volume(), 0.1f);
}

TEST(RatePromptRuleTest, ShowsInTheListedScenes) {
    struct Case {
        int scene, rated;
        bool shown;
    };
    // Both numbers matter. Scenes 5, 15 and 50 show the prompt while the rated value is 0, and 15
    // stops at 1. Scene 30 is hidden at 1 but shown at 2, so it is the value 1 that hides it.
    // Scenes 40 and 70 show it even at 1, and scenes 0 and 20 do not show it at 0.
    for (const Case& c : std::vector<Case>{{15, 0, true},
                                           {15, 1, false},
                                           {40, 1, true},
                                           {20, 0, false},
                                           {5, 0, true},
                                           {30, 1, false},
                                           {30, 2, true},
                                           {70, 1, true},
                                           {50, 0, true},
                                           {0, 0, false}}) {
        EXPECT_EQ(RateInside::ShowsIn(c.scene, c.rated), c.shown)
            << c.scene << " rated " << c.rated;
    }
}

class RatePromptTest : public MenusTest {
protected:
    RateInside& MakePrompt() {
        SceneObject& dialog = engine->CreateObject("RateDialog");
        RateInside& prompt = engine->CreateObject("Rate").AddComponent<RateInside>();
        // Connected before the first frame, in which the prompt decides whether its dialog shows.
        prompt.RateDialog = dialog;
        return prompt;
    }
};

TEST_F(RatePromptTest, ShownInSceneFiveUntilRatedAndRatingStoresItAndOpensTheStorePage) {
    StartEmpty(5);
    RateInside& prompt = MakePrompt();
    engine->Frame();
    ASSERT_TRUE(prompt.RateDialog->ActiveSelf());
    prompt.RateUs();
    EXPECT_FALSE(prompt.RateDialog->ActiveSelf());
    EXPECT_EQ(engine->Settings().GetInt(keys::kRated), 1);
    EXPECT_EQ(PlatformServices::Get().Urls().Opened(),
              std::vector<std::string>{"https://store.example.org/apps/menus-fixture"});

    // The settings outlive the scene, so a fresh prompt in the same scene number finds the rating
    // stored above. The objects of the earlier scene must not be used from here on.
    StartEmpty(5);
    RateInside& again = MakePrompt();
    engine->Frame();
    EXPECT_FALSE(again.RateDialog->ActiveSelf());
}

TEST_F(RatePromptTest, TheBuiltPromptsButtonsRateAndPutOff) {
    StartEmpty(15);
    RateInside& prompt = BuildRatePrompt(engine->CreateObject("Rate"));
    engine->Frame();
    ASSERT_TRUE(prompt.RateDialog->ActiveSelf());
    // Found by its path under the object passed to BuildRatePrompt, so renaming that object or the
    // buttons breaks these lookups.
    Tap(*engine->FindObject("Rate/RateDialog/Later")->GetComponent<Button>());
    EXPECT_FALSE(prompt.RateDialog->ActiveSelf());
    EXPECT_FALSE(engine->Settings().HasKey(keys::kRated));

    // Reopened by hand, because putting the prompt off hides it for the rest of the scene.
    prompt.RateDialog->SetActive(true);
    Tap(*engine->FindObject("Rate/RateDialog/RateUs")->GetComponent<Button>());
    EXPECT_FALSE(prompt.RateDialog->ActiveSelf());
    EXPECT_EQ(engine->Settings().GetInt(keys::kRated), 1);
    // A single link after both taps shows that Later opened none.
    EXPECT_EQ(PlatformServices::Get().Urls().Opened().size(), 1u);
}

TEST_F(RatePromptTest, LaterHidesItAndStoresNothing) {
    StartEmpty(5);
    RateInside& prompt = MakePrompt();
    engine->Frame();
    prompt.RateLater();
    EXPECT_FALSE(prompt.RateDialog->ActiveSelf());
    EXPECT_FALSE(engine->Settings().HasKey(keys::kRated));
    // A new visit to scene 5 stands for the next time the player gets there; with nothing stored,
    // the prompt returns.
    StartEmpty(5);
    RateInside& again = MakePrompt();
    engine->Frame();
    EXPECT_TRUE(again.RateDialog->ActiveSelf());
}

TEST_F(MenusTest, TheWaitingScreenHidesItsWidgetForThreeAndAHalfSecondsOfGameTime) {
    StartEmpty(kMenuScene);
    Widget& scroll = engine->CreateObject("Scroll").AddComponent<Widget>();
    SceneObject& waiting = engine->CreateObject("Waiting");
    // Kept inactive until its widget is assigned, because the creation step already uses it: the
    // alpha is 0 right after activation, before any frame.
    waiting.SetActive(false);
    waiting.AddComponent<WaitingMenu>().scroll = scroll;
    waiting.SetActive(true);
    EXPECT_FLOAT_EQ(scroll.alpha, 0);

    // Half speed: 3.5 s of game time take 7 s of real time.
    Time::SetScale(0.5f);
    // At half speed 6.9 s of real time is 3.45 s of game time, just short of the limit; the
    // further 0.2 s makes it 3.55 s.
    RunReal(6.9);
    EXPECT_FLOAT_EQ(scroll.alpha, 0);
    EXPECT_TRUE(waiting.ActiveSelf());
    RunReal(0.2);
    EXPECT_FLOAT_EQ(scroll.alpha, 1);
    EXPECT_FALSE(waiting.ActiveSelf());
}

TEST_F(MenusTest, TheDiagnosticComponentWritesOneLinePerStepAndNothingOnceTheLogIsOff) {
    StartEmpty(kMenuScene);
    engine->CreateObject("Debug").AddComponent<DebugTest>();
    engine->Frame();
    EXPECT_EQ(log.CountOf(DebugTest::kCreateLine), 1);
    EXPECT_EQ(log.CountOf(DebugTest::kFirstFrameLine), 1);

    PlatformServices::Get().Device().SwitchLogOff();
    // Drops the lines captured so far, so the empty check below covers the second component alone.
    // The fixture's destructor switches the log on again for later tests.
    log.Clear();
    engine->CreateObject("Debug2").AddComponent<DebugTest>();
    engine->Frame();
    EXPECT_TRUE(log.Lines().empty());
}

class SettingsTest : public MenusTest {
protected:
    // Opens the panel through its button, as a player would. The launch flag is off so that no
    // overlay hides the button, and the last frame lets the newly shown panel run its first step.
    // It returns nothing because ASSERT_TRUE can only be used in a void function; the screen is
    // left in the member instead.
    void OpenMenuSettings() {
        StartEmpty(kMenuScene);
        MakeAudioManager().isLauncer = false;
        menu = BuildMenuScreen(engine->CreateObject("LevelSelect"));
        engine->Frame();
        Tap(*menu.settingsButton->GetComponent<Button>());
        ASSERT_TRUE(menu.settings->Object().ActiveSelf());
        engine->Frame();
    }
    MenuScreen menu;
};

TEST_F(SettingsTest, ListsEveryKnownLanguageByItsOwnNameAndChoosingOneStoresIt) {
    OpenMenuSettings();
    const std::vector<std::string>& known = Localisation::Get().KnownLanguages();
    // Follows the list the localisation reports, so a language added there without a button in the
    // panel fails here by name.
    for (const std::string& language : known) {
        SceneObject* choice = engine->FindObject("LevelSelect/Settings/Language " + language);
        ASSERT_NE(choice, nullptr) << language;
    }
    EXPECT_EQ(SettingsPanel::OwnName("German"), "Deutsch");
    EXPECT_EQ(SettingsPanel::OwnName("Chinese (Traditional)"), "繁體中文");

    Tap(*engine->FindObject("LevelSelect/Settings/Language German")->GetComponent<Button>());
    // The choice has to take effect at once and also be stored; the two lines check these
    // separately.
    EXPECT_EQ(Localisation::Get().Current(), "German");
    EXPECT_EQ(engine->Settings().GetString(keys::kLanguage), "German");
}

TEST_F(SettingsTest, TheSensitivityIsStoredUnderItsOwnKeyWhenADragEnds) {
    // Written before the panel opens, so the slider has to start from it. The value 2 also shows
    // that this slider reaches beyond 1, unlike a plain fraction.
    engine->Settings().SetFloat(keys::kLookSensitivity, 2.0f);
    OpenMenuSettings();
    Slider& slider = *menu.settings->sensitivitySlider;
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
    ui->UpdateLayout();
    const Vec2 at = slider.ScreenPointFor(0.5f);
    // A press and release at one point counts as a finished drag: the press moves the handle and
    // the release stores the value. The tolerance of 0.02 covers the trip through screen pixels.
    TapAt(at);
    EXPECT_NEAR(engine->Settings().GetFloat(keys::kLookSensitivity), 0.5f, 0.02f);
    EXPECT_FALSE(engine->Settings().HasKey(keys::kVol)) << "the volume slider was not touched";
}

TEST_F(SettingsTest, TheVolumeSliderOfThePanelDrivesThePersistentSources) {
    OpenMenuSettings();
    ASSERT_NE(menu.volume, nullptr);
    Slider& slider = *menu.volume->GetComponent<Slider>();
    // With no stored volume the slider of the panel opens at the same 0.2 as the one built on its
    // own.
    EXPECT_FLOAT_EQ(slider.Value(), 0.2f);
    // Low enough to reach the source unchanged, so the check compares like with like.
    slider.SetValue(0.05f);
    EXPECT_FLOAT_EQ(AudioManager::instance->audio2->Volume(), 0.05f);
}

}  // namespace
}  // namespace game::menustest
