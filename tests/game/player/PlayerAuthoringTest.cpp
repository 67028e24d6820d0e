// The player module's authored fields are set by scene files.
#include <gtest/gtest.h>

#include "game/player/FPSPlayer.h"
#include "game/player/LevelPrefsManager.h"
#include "game/player/ZoomManager.h"
#include "kit/controls/LookController.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Log.h"
#include "tests/game/support/PlayerLevel.h"

using namespace engine;
using gametest::PlayerLevel;

// Checks that scene JSON fills the authored fields of the player's components, and that the level
// tuning works when it comes ahead of the player. The first test loads a scene of its own into the
// level's engine and reads the fields back; the second sets the tuning by hand, starts the level
// and looks for its effect on the bow and the view.
TEST(PlayerAuthoring, SceneFilesSetTheAuthoredFields) {
    PlayerLevel level;
    const Json doc = Json::parse(R"({"objects": [
        {"name": "Rig", "active": false, "components": [
            {"type": "FPSPlayer", "bulletTimeSpeed": 0.2, "removeTemplateRoot": false, "crosshairSize": 0.05,
             "usePlayerHunger": true, "painLittle": "pain", "levelLoadFadeObj": "LevelLoadFade",
             "reachDistance": 3.5, "rayMask": 255},
            {"type": "LevelPrefsManager", "ThisMaxArrow": 12, "ThisMaxZoomFov": 25, "ThisMaxTargets": 4,
             "ThisMinX": -10, "ThisMaxX": 10, "ThisMinY": -5, "ThisMaxY": 5, "ActionCamFov": 60},
            {"type": "ZoomManager", "FireButton": "Rig/Fire"}],
         "children": [{"name": "Fire"}]}]})");
    level.engine->StartSceneFromJson(doc, "Authored", 1);
    SceneObject* rig = level.engine->FindObject("Rig", true);
    ASSERT_NE(rig, nullptr);
    const auto& p = *rig->GetComponent<game::FPSPlayer>();
    EXPECT_FLOAT_EQ(p.bulletTimeSpeed, 0.2f);
    EXPECT_FALSE(p.removeTemplateRoot);
    EXPECT_FLOAT_EQ(p.crosshairSize, 0.05f);
    EXPECT_TRUE(p.usePlayerHunger);
    EXPECT_EQ(p.painLittle, "pain");
    EXPECT_EQ(p.levelLoadFadeObj.name, "LevelLoadFade");
    EXPECT_FLOAT_EQ(p.reachDistance, 3.5f);
    EXPECT_EQ(p.rayMask, 255);
    const auto& prefs = *rig->GetComponent<game::LevelPrefsManager>();
    EXPECT_EQ(prefs.ThisMaxArrow, 12);
    EXPECT_FLOAT_EQ(prefs.ThisMaxZoomFov, 25);
    EXPECT_EQ(prefs.ThisMaxTargets, 4);
    EXPECT_FLOAT_EQ(prefs.ThisMinX, -10);
    EXPECT_FLOAT_EQ(prefs.ThisMaxY, 5);
    EXPECT_FLOAT_EQ(prefs.ActionCamFov, 60);
    const auto& zoom = *rig->GetComponent<game::ZoomManager>();
    // The file gives the path "Rig/Fire", which has to resolve to the child object itself and not
    // just to a stored name.
    ASSERT_TRUE(zoom.FireButton);
    EXPECT_EQ(zoom.FireButton->Name(), "Fire");
}

// Level parts read the player's rig in their first-frame steps; the player's class runs first,
// so it has found its rig even when those parts come before it in scene order.
TEST(PlayerAuthoring, TheLevelTuningAheadOfThePlayerFindsItsRigAndAddsArrowsByName) {
    PlayerLevel level;
    level.prefs->ThisMaxArrow = 7;
    level.prefs->ThisMinX = -12;
    // The tuning object is switched on only after its fields are set, so that its first-frame
    // steps read the values above.
    level.prefs->Object().SetActive(true);
    // The echo is a global switch. It is off just for the start, whose errors go into the capture,
    // and has to be turned back on for later tests.
    ErrorLog::SetEchoToStderr(false);
    LogCapture capture;
    level.Start();
    ErrorLog::SetEchoToStderr(true);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
    // ThisMaxArrow adds to the bow's arrows instead of replacing them, hence 12 and not the 7 set
    // above.
    EXPECT_EQ(level.bow->ammo, 12);
    EXPECT_FLOAT_EQ(level.look->minimumX, -12);

    // The method is addressed by its name as a string, so renaming it breaks this call at run time
    // and not at compile time. Three more arrows make 15.
    level.prefs->Object().SendMessage("AddArrowsToBow", Value(3));
    EXPECT_EQ(level.bow->ammo, 15);
}
