// The level's screens as a player meets them, played through the real executable with input
// scripts and watches: the tap that skips the rest of a shot, the HUD that shows exactly while
// the touch rig responds, the girl-hit message and the game-over panel after it, the modal rate
// prompt, and the level-completed panel's way on to the next level.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/app/ExeRun.h"

namespace {

using nlohmann::json;

using Played = apptest::ScriptRun;
using Sample = apptest::ScriptRun::Sample;

Played Play(const std::string& script, const std::string& options) {
    return apptest::PlayScript(script, options);
}

// L1's one shot at its pot: the camera enters at 1.85 s, the arrow breaks the pot at 3.9 s and
// flies on; left alone, it sticks at 5.5 s and the view comes back a second later.
const std::string kPotShot = "0.5 aim ClayPot1 1\n0.6 press Fire\n1.7 release Fire\n";
constexpr double kPotBreak = 3.9;
// L1's shot into the ground just ahead: the camera enters at 1.85 s, the arrow sticks at
// 1.87 s and its delayed leave would hand the view back at 2.87 s.
const std::string kGroundShot = "0.5 look 0 -30\n0.6 press Fire\n1.7 release Fire\n";
constexpr double kGroundStick = 1.87;

const std::string kCamera =
    " --every 0.05 --watch CameraMover.actionCamActive --watch FPSPlayer.bulletTimeActive"
    " --watch Weapon.ammo";

// --- The skip ---------------------------------------------------------------------------------

TEST(ActionCamSkip, ATapAfterTheBreakEndsCameraAndBulletTimeAtOnceAndTheLevelIsJudgedAsUsual) {
    const Played played = Play(
        kPotShot + "4.0 key Space down\n5.5 key Space up\n",
        "--scene L1 --seconds 9 --watch settings.L1 --watch LevelCompletedPanel:active" + kCamera);
    ASSERT_EQ(played.status, 0) << played.out;
    EXPECT_EQ(played.At(3.95)["CameraMover.actionCamActive"], true);
    // The frame of the press: the view is back and bullet time is over.
    const json atTap = played.At(4.0);
    EXPECT_EQ(atTap["CameraMover.actionCamActive"], false);
    EXPECT_EQ(atTap["FPSPlayer.bulletTimeActive"], false);
    EXPECT_EQ(atTap["settings.L1"], 1);
    EXPECT_EQ(played.Count("Action camera skipped"), 1);
    EXPECT_EQ(played.Last()["LevelCompletedPanel:active"], true);
    // Judged once, at the skip: the arrow that flies on and sticks changes nothing.
    EXPECT_EQ(played.Count("Level to unlock 2"), 1);
}

TEST(ActionCamSkip, ATapBeforeTheArrowHitsAnythingDoesNothing) {
    const Played played =
        Play(kPotShot + "3.0 key Space tap\n3.2 pointer 0 down 0.3 0.6\n3.3 pointer 0 up 0.3 0.6\n",
             "--scene L1 --seconds 9 --watch settings.L1" + kCamera);
    ASSERT_EQ(played.status, 0) << played.out;
    EXPECT_EQ(played.Count("Action camera skipped"), 0);
    EXPECT_EQ(played.At(kPotBreak + 0.5)["CameraMover.actionCamActive"], true);
    EXPECT_EQ(played.At(kPotBreak + 0.5)["FPSPlayer.bulletTimeActive"], true);
    EXPECT_EQ(played.Last()["settings.L1"], 1);
}

TEST(ActionCamSkip, TheSkippingPressNeverStartsADraw) {
    // Held well past the return of the view, then let go: a draw would loose a second arrow.
    const struct {
        const char* device;
        std::string down, up;
    } presses[] = {
        {"Space", "key Space down", "key Space up"},
        {"mouse", "pointer -1 down 0.5 0.5", "pointer -1 up 0.5 0.5"},
        {"finger", "pointer 0 down 0.7 0.3", "pointer 0 up 0.7 0.3"},
        {"finger on the fire button", "press Fire", "release Fire"},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.device);
        const Played played = Play(kGroundShot + "2.1 " + p.down + "\n3.6 " + p.up + "\n",
                                   "--scene L1 --seconds 6" + kCamera);
        ASSERT_EQ(played.status, 0) << played.out;
        EXPECT_EQ(played.Count("Action camera skipped"), 1);
        EXPECT_EQ(played.At(2.1)["CameraMover.actionCamActive"], false);
        EXPECT_EQ(played.Count("Initialized Projectile called"), 1);
        EXPECT_EQ(played.Last()["Weapon.ammo"], 9);
    }
}

TEST(ActionCamSkip, TheSkippedShotsDelayedLeaveIsStaleForTheNextShot) {
    // Skipped 0.23 s after the stick, the next shot is loosed before the skipped one's delayed
    // leave falls due; that leave must not end the next shot's camera.
    const Played played = Play(kGroundShot +
                                   "2.1 pointer 0 down 0.3 0.6\n2.15 pointer 0 up 0.3 0.6\n"
                                   "2.3 press Fire\n2.6 release Fire\n",
                               "--scene L1 --seconds 6" + kCamera);
    ASSERT_EQ(played.status, 0) << played.out;
    EXPECT_EQ(played.Count("Action camera skipped"), 1);
    EXPECT_EQ(played.At(2.15)["CameraMover.actionCamActive"], false);
    EXPECT_EQ(played.Count("Entered in cinema camera"), 2);
    EXPECT_EQ(played.At(kGroundStick + 1.2)["CameraMover.actionCamActive"], true);
    EXPECT_EQ(played.Last()["Weapon.ammo"], 8);
}

// --- The HUD ----------------------------------------------------------------------------------

TEST(LevelHud, ShowsExactlyWhileTheRigResponds) {
    // A shot into the ground, a pause and its resume, then a shot at the girl.
    const Played played =
        Play(kGroundShot +
                 "3.5 key P tap\n4.5 key P tap\n5.0 aim Torso 1\n5.1 press Fire\n"
                 "6.2 release Fire\n",
             "--scene L1 --seconds 12 --every 0.05 --watch HUD:active --watch HUD:Widget.alpha "
             "--watch CameraMover.actionCamActive --watch FPSPlayer.paused --watch "
             "FPSPlayer.isGirlDead --watch GameOverPanel:active --watch "
             "GemButtons:Widget.alpha");
    ASSERT_EQ(played.status, 0) << played.out;
    ASSERT_GT(played.Count("Killed Called"), 0) << played.out;
    int hidden = 0, shown = 0, cameraHidden = 0, pauseHidden = 0, girlHidden = 0;
    for (const Sample& s : played.samples) {
        const json& v = s.values;
        const bool camera = v["CameraMover.actionCamActive"];
        const bool paused = v["FPSPlayer.paused"];
        const bool girl = v["FPSPlayer.isGirlDead"];
        const bool rigOff = camera || paused || girl || v["GameOverPanel:active"] == true;
        const bool hudShown = v["HUD:active"] == true && v["HUD:Widget.alpha"] > 0;
        EXPECT_EQ(hudShown, !rigOff) << "at " << s.t << ": " << v;
        EXPECT_EQ(v["GemButtons:Widget.alpha"] > 0, !rigOff) << "at " << s.t << ": " << v;
        hidden += !hudShown;
        shown += hudShown;
        cameraHidden += camera && !hudShown;
        pauseHidden += paused && !hudShown;
        girlHidden += girl && !camera && !hudShown;
    }
    // Every state was seen, so the rule held through each of them.
    EXPECT_GT(shown, 0);
    EXPECT_GT(cameraHidden, 0);
    EXPECT_GT(pauseHidden, 0);
    EXPECT_GT(girlHidden, 0);
}

// --- The girl hit -----------------------------------------------------------------------------

TEST(GirlHit, TheMessageShowsAtOnceAndThePanelFourSecondsLater) {
    const Played played = Play("0.5 aim Torso 1\n0.6 press Fire\n1.7 release Fire\n",
                               "--scene L1 --seconds 9 --every 0.05 --watch GirlHitMessage:active "
                               "--watch GameOverPanel:active --watch "
                               "GirlHitMessage/Text:Label.key");
    ASSERT_EQ(played.status, 0) << played.out;
    const double hit = played.FirstTime("Killed Called");
    ASSERT_GT(hit, 0) << played.out;
    EXPECT_EQ(played.At(hit - 0.05)["GirlHitMessage:active"], false);
    EXPECT_EQ(played.At(hit)["GirlHitMessage:active"], true);
    EXPECT_EQ(played.At(hit)["GirlHitMessage/Text:Label.key"], "message.girl_hit");
    EXPECT_EQ(played.At(hit + 3.9)["GameOverPanel:active"], false);
    EXPECT_EQ(played.At(hit + 3.9)["GirlHitMessage:active"], true);
    // The panel takes over from the message.
    EXPECT_EQ(played.At(hit + 4.05)["GameOverPanel:active"], true);
    EXPECT_EQ(played.At(hit + 4.05)["GirlHitMessage:active"], false);
}

// --- The rate prompt --------------------------------------------------------------------------

TEST(RatePrompt, IsModalWhileItShows) {
    // L1-5 is scene 5, where a fresh store shows the prompt. Every device tries to fire and to
    // pause behind it; then "Later" closes it and the bow works again.
    const struct {
        const char* closedBy;
        const char* line;
    } closes[] = {{"Later", "click RateLaterButton"}, {"the back key", "key Escape tap"}};
    for (const auto& c : closes) {
        SCOPED_TRACE(c.closedBy);
        const Played played =
            Play(std::string("0.5 press Fire\n1.5 release Fire\n"
                             "1.7 key Space down\n2.7 key Space up\n"
                             "2.8 pointer -1 down 0.8 0.2\n3.8 pointer -1 up 0.8 0.2\n"
                             "3.9 key P tap\n4.2 ") +
                     c.line + "\n4.5 press Fire\n5.5 release Fire\n",
                 "--scene L1-5 --seconds 6 --every 0.1 --watch RateDialog:active "
                 "--watch Fire:TouchButton.isEnabled --watch Weapon.ammo --watch "
                 "FPSPlayer.paused --watch HUD:Widget.alpha");
        ASSERT_EQ(played.status, 0) << played.out;
        const json open = played.At(4.1);
        EXPECT_EQ(open["RateDialog:active"], true);
        EXPECT_EQ(open["Fire:TouchButton.isEnabled"], false);
        EXPECT_EQ(open["FPSPlayer.paused"], false);
        EXPECT_EQ(open["HUD:Widget.alpha"], 0);
        EXPECT_EQ(played.At(0.1)["Weapon.ammo"], open["Weapon.ammo"]);
        const json closed = played.At(4.4);
        EXPECT_EQ(closed["RateDialog:active"], false);
        EXPECT_EQ(closed["Fire:TouchButton.isEnabled"], true);
        EXPECT_EQ(played.Count("Initialized Projectile called"), 1);
        EXPECT_EQ(played.Last()["Weapon.ammo"], open["Weapon.ammo"].get<int>() - 1);
    }
}

// --- The level-completed panel ----------------------------------------------------------------

TEST(LevelCompletedNext, LoadsTheNextLevel) {
    const Played played =
        Play("1 aim ClayPot1 1\n1 press Fire\n2 release Fire\n11 click NextButton\n",
             "--scene L1 --seconds 16 --every 0.5 --watch scene.name --watch "
             "LevelCompletedPanel/NextButton:active --watch settings.L1");
    ASSERT_EQ(played.status, 0) << played.out;
    EXPECT_EQ(played.At(10.5)["LevelCompletedPanel/NextButton:active"], true);
    // The level fade takes two seconds before the next level loads.
    EXPECT_EQ(played.At(12.5)["scene.name"], "L1");
    EXPECT_EQ(played.Last()["scene.name"], "L1-2");
    EXPECT_EQ(played.Last()["settings.L1"], 1);
}

TEST(LevelCompletedNext, ShowsWhereANextLevelExists) {
    const struct {
        const char* scene;
        bool next;
    } cases[] = {{"L1-7", true}, {"L1-8", false}, {"Shots", false}};
    const std::string next = "LevelScreens/LevelCompletedPanel/NextButton:active";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const apptest::ExeRun run = apptest::RunExe(
            std::string("--headless --autoplay --scene ") + c.scene + " --watch " + next +
            " --watch LevelCompletedPanel:active --watch LevelCompletedPanel/LobbyButton:position" +
            " --watch LevelCompletedPanel/ReplayButton:position --watch "
            "LevelCompletedPanel/NextButton:position");
        ASSERT_EQ(run.status, 0);
        const std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
        const json values = json::parse(last)["values"];
        ASSERT_EQ(values["LevelCompletedPanel:active"], true);
        EXPECT_EQ(values[next], c.next);
        // The buttons shown keep their order and take the middle of the row together.
        const double replayX = values["LevelCompletedPanel/ReplayButton:position"][0];
        const double lobbyX = values["LevelCompletedPanel/LobbyButton:position"][0];
        const double nextX = values["LevelCompletedPanel/NextButton:position"][0];
        EXPECT_LT(replayX, lobbyX);
        if (c.next) {
            EXPECT_LT(lobbyX, nextX);
        }
        EXPECT_NEAR(replayX + lobbyX + (c.next ? nextX : 0), 0, 1e-3)
            << replayX << " " << lobbyX << " " << nextX;
    }
}

}  // namespace
