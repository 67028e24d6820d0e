/*
 * Turns the player's zoom toggle into a slider whose value becomes the bow's zoom field of view.
 * The first frame binds the slider to the bow and takes its lower limit from the level's tuning.
 * ZoomIn and ZoomOut then swap the slider and the fire button by activating one object and
 * deactivating the other.
 */
#include "game/player/ZoomManager.h"

#include "game/player/FPSPlayer.h"
#include "game/player/LevelPrefsManager.h"
#include "game/player/PlayerLookup.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Slider.h"

namespace game {

using namespace engine;

namespace {

constexpr const char* kNoFireButton = "FireButton is not attached to var";

}  // namespace

void ZoomManager::Reflect(TypeBuilder<ZoomManager>& t) {
    // After the player's first-frame step, which looks for this manager while it is still active.
    t.ExecutionOrder(kExecutionOrder)
        .Field("FireButton", &ZoomManager::FireButton)
        .Method("ZoomIn", &ZoomManager::ZoomIn)
        .Method("ZoomOut", &ZoomManager::ZoomOut);
}

void ZoomManager::OnFirstFrame() {
    ZoomSlider = GetComponent<engine::Slider>();
    // Hiding the object does not end this step: the lines below still run and finish the binding.
    Object().SetActive(false);
    FPSPlayerComponent = FindPlayer();
    weapon_ = FPSPlayerComponent->WeaponBehaviorComponent;
    ZoomSlider->SetMinValue(LevelPrefsManager::Instance->ThisMaxZoomFov);
    // The handler holds its own reference to the bow, not to this manager, and does nothing when
    // that reference is empty.
    ZoomSlider->AddChangeHandler([weapon = weapon_](float value) {
        if (weapon) weapon->zoomFOV = value;
    });
}

void ZoomManager::ZoomIn() {
    Log::Write("Zoom In");
    Object().SetActive(true);
    if (FireButton) {
        FireButton->SetActive(false);
    } else {
        Log::Write(kNoFireButton);
    }
}

void ZoomManager::ZoomOut() {
    Log::Write("Zoom Out");
    // The slider is empty until the first frame, so an earlier zoom-out only swaps the objects.
    if (ZoomSlider) ZoomSlider->SetValue(ZoomSlider->MaxValue());
    Object().SetActive(false);
    if (FireButton) {
        FireButton->SetActive(true);
    } else {
        Log::Write(kNoFireButton);
    }
}

// The lines are made once: the slider is shown and hidden at every zoom.
void ZoomManager::OnActivate() {
    // The object's name is read only while the line is empty, so a later rename does not show in
    // the log.
    if (enabledLine_.empty()) enabledLine_ = "ZoomManager enabled, slider " + Object().Name();
    Log::Write(enabledLine_);
}

void ZoomManager::OnDeactivate() {
    if (disabledLine_.empty()) disabledLine_ = "ZoomManager disabled, slider " + Object().Name();
    Log::Write(disabledLine_);
}

}  // namespace game
