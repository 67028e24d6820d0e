#pragma once
// VolumeManager: the volume slider. It opens at the stored volume and sets both persistent
// audio sources from it; while it moves, the sources follow its value clamped to 0..0.3; when a
// drag ends, the second source's volume is stored as "vol".

#include "platform/engine/core/Component.h"

namespace engine {
class Slider;
}

namespace game {

class VolumeManager : public engine::Component {
    ENGINE_COMPONENT(VolumeManager, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<VolumeManager>& t);

    /// The loudest volume the slider gives (every position above it gives this).
    static constexpr float kMaxVolume = 0.3f;

    /// First-frame step: takes the slider, sets it to the stored volume, applies it and
    /// registers the change and drag-finished handlers. AudioManager::instance must exist.
    void OnFirstFrame() override;

private:
    /// Stores "vol" = the second source's volume (the slider calls it when a drag ends).
    void DragFinished();
    /// Sets the second, then the first source's volume.
    static void ApplyVolume(float volume);

    /// The slider on this object; value 0..1.
    engine::Ref<engine::Slider> volSlider;
};

}  // namespace game
