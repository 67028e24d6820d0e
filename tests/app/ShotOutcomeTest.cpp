// The level's outcome follows every shot and every break, played through the real executable
// with input scripts: a weak shot whose break comes after its camera, an older arrow's stick
// during the last shot, pause pressed while a shot is on its way, shots into the empty sky, a
// break while the arrows-over panel is up, zoomed shots from every device, gems after the level
// is decided, the fade-in under an early shot, a result panel that stays up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/app/ExeRun.h"

namespace {

using nlohmann::json;

using Played = apptest::ScriptRun;

Played Play(const std::string& script, const std::string& options) {
    return apptest::PlayScript(script, options);
}

/// `shots` presses and releases of "Fire" into the empty sky, from 1 s on, 1.2 s apart.
std::string SkyShots(int shots) {
    std::string script = "0.5 look 0 25\n";
    for (int i = 0; i < shots; ++i) {
        const double t = 1 + i * 1.2;
        script += std::to_string(t) + " press Fire\n" + std::to_string(t + 0.3) + " release Fire\n";
    }
    return script;
}

struct Scenario {
    const char* name;
    std::string script;
    std::string options;  ///< scene, length and watches
    json expected;        ///< watched values at the end
    std::vector<std::string> logged;
    std::vector<std::string> notLogged;
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class ShotOutcome : public ::testing::TestWithParam<Scenario> {};

TEST_P(ShotOutcome, EndsAsThePlayerSawIt) {
    const Scenario& s = GetParam();
    const Played played = Play(s.script, s.options);
    ASSERT_EQ(played.status, 0) << played.out;
    ASSERT_FALSE(played.samples.empty()) << played.out;
    const json& values = played.Last();
    for (const auto& [path, value] : s.expected.items())
        EXPECT_EQ(values[path], value) << path << " in " << values;
    for (const std::string& text : s.logged) EXPECT_TRUE(played.Logged(text)) << text;
    for (const std::string& text : s.notLogged) EXPECT_FALSE(played.Logged(text)) << text;
}

const std::string kCompletedL1 =
    " --watch FPSPlayer.targets --watch settings.L1 --watch LevelCompletedPanel:active";

/// A zoomed shot at L1's pot, drawn and loosed by `down` and `up`.
Scenario Zoomed(const char* name, const std::string& down, const std::string& up) {
    return {name,
            "0.3 tap Zoom\n0.5 aim ClayPot1 1\n0.6 " + down + "\n1.7 " + up + "\n",
            "--scene L1 --seconds 8 --watch settings.L1",
            {{"settings.L1", 1}},
            {"Zoom In", "Crushing Called"},
            {}};
}

const Scenario kScenarios[] = {
    // Drawn to 0.3 the arrow crawls near the pot until its flight times out and the view comes
    // back; the pot breaks later, with the player's view.
    {"WeakShot",
     "0.5 aim ClayPot1 0.3\n0.6 press Fire\n0.9 release Fire\n",
     "--scene L1 --seconds 16" + kCompletedL1,
     {{"FPSPlayer.targets", 0}, {"settings.L1", 1}, {"LevelCompletedPanel:active", true}},
     {"Arrow is about to recycle"},
     {}},
    // Eight arrows into the sky, a weak ninth that breaks the pot after its view is back and
    // then sticks in the ground, and the last one at the bottle, loosed while that stick is
    // fresh: the older arrow must not end the last shot's camera before it breaks the bottle.
    {"StaleLeaveWithTheLastArrow",
     SkyShots(8) + "11 aim ClayPot1 0.3\n11.1 press Fire\n11.4 release Fire\n"
                   "12.0 press Fire\n12.95 aim Bottle1 1\n13.05 release Fire\n",
     "--scene L1-2 --seconds 30 --watch FPSPlayer.targets --watch settings.L2 --watch "
     "LevelCompletedPanel:active --watch ArrowsOverPanel:active",
     {{"FPSPlayer.targets", 0},
      {"settings.L2", 1},
      {"LevelCompletedPanel:active", true},
      {"ArrowsOverPanel:active", false}},
     {},
     {}},
    // P and Escape in the 0.15 s between the release and the camera's entry pause nothing.
    {"PauseInTheReleaseWindow",
     "0.5 aim ClayPot1 1\n0.6 press Fire\n1.7 release Fire\n1.75 key P tap\n1.8 key Escape tap\n",
     "--scene L1 --seconds 10 --watch FPSPlayer.paused --watch PausePanel:active" + kCompletedL1,
     {{"FPSPlayer.paused", false},
      {"PausePanel:active", false},
      {"settings.L1", 1},
      {"LevelCompletedPanel:active", true}},
     {},
     {"Paused"}},
    // Every arrow into the sky: each returns the view at once, the label counts down, and the
    // last one opens the arrows-over panel.
    {"TenSkyShots",
     SkyShots(10),
     "--scene L1 --seconds 16 --watch ArrowsOverPanel:active --watch Weapon.ammo --watch "
     "ArrowsLabel:Label.text",
     {{"ArrowsOverPanel:active", true}, {"Weapon.ammo", 0}, {"ArrowsLabel:Label.text", "0"}},
     {"Start Hit Ray Hit Did Not Hit anything"},
     {"Entered in cinema camera"}},
    // The last arrow's view comes back before its weak shot breaks the pot: the arrows-over
    // panel opens, then gives way to the level-completed one.
    {"LateBreakOnTheArrowsOverPanel",
     SkyShots(9) + "12 aim ClayPot1 0.3\n12.1 press Fire\n12.4 release Fire\n",
     "--scene L1 --seconds 24 --watch ArrowsOverPanel:active" + kCompletedL1,
     {{"ArrowsOverPanel:active", false}, {"LevelCompletedPanel:active", true}, {"settings.L1", 1}},
     {"Level Completed"},
     {}},
    Zoomed("ZoomedThroughTheRig", "press Fire", "release Fire"),
    Zoomed("ZoomedWithSpace", "key Space down", "key Space up"),
    Zoomed("ZoomedWithTheMouse", "pointer -1 down 0.5 0.5", "pointer -1 up 0.5 0.5"),
    // From the first start (2 blue gems), L1 completed, then a gem clicked in the 2 s wait.
    {"GemAfterCompletion",
     "3 scene L1\n4.5 aim ClayPot1 1\n4.6 press Fire\n5.7 release Fire\n11.3 click BlueGemButton\n",
     "--seconds 14 --watch settings.BlueDiamonds --watch Weapon.ammo",
     {{"settings.BlueDiamonds", 2}, {"Weapon.ammo", 0}},
     {"Level Completed", "Gem not spent: the level is decided"},
     {}},
    // P pauses, a second P resumes.
    {"PTwice",
     "1 key P tap\n2 key P tap\n",
     "--scene L1 --seconds 3 --watch FPSPlayer.paused --watch PausePanel:active --watch "
     "time.scale",
     {{"FPSPlayer.paused", false}, {"PausePanel:active", false}, {"time.scale", 1}},
     {"Paused"},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, ShotOutcome, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShotOutcomeMessage, SaysTheNextLevelIsOpenOnlyWhenThereIsOne) {
    const struct {
        const char* scene;
        const char* key;
    } cases[] = {{"L1-7", "panel.completed.message"},
                 {"L1-8", "panel.completed.message_last"},
                 {"Shots", "panel.completed.message_last"}};
    const std::string path = "LevelScreens/LevelCompletedPanel/Message:Label.key";
    for (const auto& c : cases) {
        const apptest::ExeRun run = apptest::RunExe(std::string("--headless --autoplay --scene ") +
                                                    c.scene + " --watch " + path);
        ASSERT_EQ(run.status, 0) << c.scene;
        const std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
        EXPECT_EQ(json::parse(last)["values"][path], c.key) << c.scene;
    }
}

TEST(ShotOutcomePanels, AShownResultPanelStaysAtFullAlpha) {
    // The girl hit in the action camera: the hit and the camera's return each start a game-over
    // sequence, 1 s apart; the second must not fade the open panel in again.
    const Played played =
        Play("0.5 aim PlayerObject#0 1\n0.6 press Fire\n1.7 release Fire\n",
             "--scene L1 --seconds 10 --every 0.1 --watch GameOverPanel:Widget.alpha");
    ASSERT_EQ(played.status, 0) << played.out;
    int openings = 0;
    for (const Played::Line& line : played.log) openings += line.text == "Gameover timescale 0";
    EXPECT_EQ(openings, 2);
    bool shown = false;
    for (const Played::Sample& sample : played.samples) {
        const float alpha = sample.values["GameOverPanel:Widget.alpha"].get<float>();
        if (shown) {
            EXPECT_EQ(alpha, 1) << "the panel blinked";
        }
        shown = shown || alpha >= 1;
    }
    EXPECT_TRUE(shown);
}

TEST(ShotOutcomeFade, TheFadeInRunsOnRealTimeUnderAnEarlyShot) {
    // Loosed while the 2 s fade-in runs, the shot drops into bullet time; 1.5 s in, the screen
    // is three quarters clear all the same.
    const Played played = Play("0.1 aim ClayPot1 1\n0.15 press Fire\n0.5 release Fire\n",
                               "--scene L1 --seconds 1.5 --watch ScreenFade.color --watch "
                               "time.scale");
    ASSERT_EQ(played.status, 0) << played.out;
    const json& values = played.Last();
    EXPECT_LT(values["time.scale"].get<float>(), 0.5f) << "the shot is in bullet time";
    EXPECT_NEAR(values["ScreenFade.color"][3].get<float>(), 0.25f, 0.02f);
}

}  // namespace
