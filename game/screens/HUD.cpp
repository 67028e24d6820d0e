/*
 * Spends gems for arrows and holds the level's HUD reference. The gem counts are loaded from the
 * settings at the first frame, and both gem buttons then go through UseGem with their own counter,
 * arrow grant and settings key. A spend changes the bow first, then has the player refresh the
 * labels and decide the level, and last stores the count and closes an open arrows-over panel.
 */
#include "game/screens/HUD.h"

#include "game/core/SettingsKeys.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "game/screens/ArrowsOverGUIManager.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/ScaleTween.h"

namespace game {

using namespace engine;

Ref<HUD> HUD::Instance;

void HUD::Reflect(TypeBuilder<HUD>& t) {
    t.Field("TargetLabel", &HUD::TargetLabel)
        .Field("ArrowsLabel", &HUD::ArrowsLabel)
        .Field("sucessClip", &HUD::sucessClip)
        .Field("errorClip", &HUD::errorClip)
        .Field("blueGems", &HUD::blueGems)
        .Field("purpleGems", &HUD::purpleGems)
        .Field("FPSPlayerComponent", &HUD::FPSPlayerComponent)
        .Method("UseBlueGem", &HUD::UseBlueGem)
        .Method("UsePurpleGem", &HUD::UsePurpleGem);
}

void HUD::OnCreate() {
    Instance = this;
    Screen::SetTargetFrameRate(kTargetFrameRate);
}

void HUD::OnFirstFrame() {
    Log::Write("Hud start called");
    FPSPlayerComponent = FindPlayer();
    const StoredSettings& settings = Game().Settings();
    blueGems = settings.GetInt(keys::kBlueDiamonds, 0);
    purpleGems = settings.GetInt(keys::kPurpleDiamonds, 0);
}

void HUD::OnRemove() {
    if (Instance == this) Instance.Reset();
}

void HUD::UseBlueGem() {
    UseGem(blueGems, kBlueGemArrows, keys::kBlueDiamonds);
}

void HUD::UsePurpleGem() {
    UseGem(purpleGems, kPurpleGemArrows, keys::kPurpleDiamonds);
}

// `gems` is a reference to the blue or purple field, so the decrement changes the field itself:
// with 3 gems, 2 remain and 2 is stored under `key`.
void HUD::UseGem(int& gems, int arrows, std::string_view key) {
    FPSPlayer& player = *FPSPlayerComponent;
    // Arrows can no longer change a decided level (its freeze would take them back at once),
    // so a gem would be spent for nothing.
    if (player.LevelDecided()) {
        Log::Write("Gem not spent: the level is decided");
        return;
    }
    // Without a gem only the error sound plays; the bow, the labels and the stored count stay as
    // they are.
    if (gems < 1) {
        PlayClip(errorClip);
        return;
    }
    --gems;
    // The arrows must be added before CheckStats, which would otherwise decide the level on the
    // old count.
    player.WeaponBehaviorComponent->ammo += arrows;
    player.UpdateHUDTargets();
    // Writes the new arrow count into the label and decides the level again.
    player.CheckStats();
    if (ArrowsLabel) {
        if (auto* pop = ArrowsLabel->Object().GetComponent<ScaleTween>()) {
            // Rewinding first lets a second spend during the animation show the whole pop again.
            pop->ResetToBeginning();
            pop->PlayForward();
        }
    }
    PlayClip(sucessClip);
    Game().Settings().SetInt(key, gems);
    ArrowsOverGUIManager& arrowsOver = *ArrowsOverGUIManager::Instance;
    // Gems can also be spent while the panel is closed; the controls are then left alone.
    if (arrowsOver.Object().ActiveInHierarchy()) {
        arrowsOver.TweenarrowsOverOff();
        arrowsOver.ArrowsRecieved();
    }
}

void HUD::PlayClip(const std::string& clip) {
    // Sounds are optional: an empty clip or an object without an audio source stays silent, and
    // the spend goes on.
    if (clip.empty()) return;
    if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(clip, 1.0f);
}

}  // namespace game
