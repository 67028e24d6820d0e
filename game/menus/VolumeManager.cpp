/*
 * Drives the level of AudioManager's two sources from one slider. What is stored is the source's
 * own volume, read back after the limit was applied, not the slider's position: a drag that ends
 * at 0.8 plays at 0.3, stores 0.3, and the slider opens at 0.3 next time.
 */
#include "game/menus/VolumeManager.h"

#include <algorithm>

#include "game/core/SettingsKeys.h"
#include "game/menus/AudioManager.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/ui/Slider.h"

namespace game {

using namespace engine;

void VolumeManager::Reflect(TypeBuilder<VolumeManager>& t) {
    t.Method("DragFinished", &VolumeManager::DragFinished);
}

void VolumeManager::OnFirstFrame() {
    volSlider = GetComponent<Slider>();
    // Set before the change handler exists, so the handler does not see this first value and the
    // next line has to apply it.
    volSlider->SetValue(Game().Settings().GetFloat(keys::kVol, keys::kVolDefault));
    ApplyVolume(volSlider->Value());
    // Clamped, not scaled: every position from 0.3 up plays at 0.3.
    volSlider->AddChangeHandler(
        [](float value) { ApplyVolume(std::clamp(value, 0.0f, kMaxVolume)); });
    volSlider->AddDragFinishedHandler([this] { DragFinished(); });
}

void VolumeManager::DragFinished() {
    Game().Settings().SetFloat(keys::kVol, AudioManager::instance->audio2->Volume());
}

void VolumeManager::ApplyVolume(float volume) {
    AudioManager& audio = *AudioManager::instance;
    audio.audio2->SetVolume(volume);
    audio.audio1->SetVolume(volume);
}

}  // namespace game
