// The player's creation step asks for the interstitial advert in later levels.
#include <gtest/gtest.h>

#include "game/menus/AudioManager.h"
#include "game/player/FPSPlayer.h"
#include "platform/engine/audio/AudioSource.h"
#include "tests/game/support/PlayerLevel.h"

using namespace engine;
using gametest::LevelOptions;
using gametest::PlayerLevel;

// Starts a level under different scene numbers and checks whether the player's set-up asked the
// audio manager for an interstitial. Scenes 1 and 5 must not ask, 6 and 7 must, which puts the
// threshold at 6.
TEST(PlayerAdverts, LevelsFromSceneSixRequestAnInterstitial) {
    for (auto [scene, requested] : {std::pair{5, false}, {6, true}, {7, true}, {1, false}}) {
        PlayerLevel level(LevelOptions{.sceneNumber = scene});
        SceneObject& audio = level.engine->CreateObject("Audio");
        // The object stays inactive until both sources are assigned, so the manager does not wake
        // up half configured.
        audio.SetActive(false);
        auto& manager = audio.AddComponent<game::AudioManager>();
        manager.audio1 = &audio.AddComponent<AudioSource>();
        manager.audio2 = &audio.AddComponent<AudioSource>();
        audio.SetActive(true);
        ASSERT_TRUE(game::AudioManager::instance);
        level.Start();
        EXPECT_EQ(game::AudioManager::instance->HasInterstitial(), requested) << scene;
    }
}

TEST(PlayerAdverts, WithoutAnAudioManagerNothingIsRequested) {
    PlayerLevel level(LevelOptions{.sceneNumber = 6});
    level.Start();
    EXPECT_FALSE(game::AudioManager::instance);
    // The health display shows that set-up still completed without a manager.
    EXPECT_NE(level.player->healthGuiObjInstance.Get(), nullptr);
}
