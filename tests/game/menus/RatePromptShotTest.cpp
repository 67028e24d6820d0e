// The rate prompt in a level with the player's rig: it never opens over a shot, and while it
// shows the rig's controls are off, each coming back as it was when the prompt closes.
#include <gtest/gtest.h>

#include "game/menus/RateInside.h"
#include "game/player/FPSPlayer.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchRig.h"
#include "platform/engine/core/SceneObject.h"
#include "tests/game/support/PlayerLevel.h"

using namespace engine;
using gametest::PlayerLevel;

namespace {

/// A prompt made in the running level (scene 5 shows it on a fresh store); its first frame
/// comes with the next frame.
game::RateInside& MakePrompt(PlayerLevel& level) {
    SceneObject& dialog = level.engine->CreateObject("RateDialog");
    auto& prompt = level.engine->CreateObject("Rate").AddComponent<game::RateInside>();
    prompt.RateDialog = dialog;
    return prompt;
}

}  // namespace

TEST(RatePromptInALevel, WaitsForTheShotToHandTheViewBackThenHoldsTheRig) {
    PlayerLevel level({.sceneNumber = 5});
    level.Start();
    kit::TouchButton& use = *level.rig->FindButton("Use");
    // A control already off when the prompt opens is not the prompt's to turn on.
    use.isEnabled = false;
    level.player->BeginShot();

    game::RateInside& prompt = MakePrompt(level);
    level.Run(0.5);
    EXPECT_TRUE(prompt.Waiting());
    EXPECT_FALSE(prompt.RateDialog->ActiveSelf());
    EXPECT_TRUE(level.fireButton->isEnabled);

    level.player->ViewReturned();
    level.Frame();
    EXPECT_FALSE(prompt.Waiting());
    ASSERT_TRUE(prompt.RateDialog->ActiveSelf());
    EXPECT_FALSE(level.fireButton->isEnabled);
    EXPECT_FALSE(level.rig->AnyButtonResponsive());

    prompt.RateLater();
    EXPECT_FALSE(prompt.RateDialog->ActiveSelf());
    EXPECT_TRUE(level.fireButton->isEnabled);
    EXPECT_FALSE(use.isEnabled);
}
