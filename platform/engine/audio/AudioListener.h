#pragma once
// AudioListener: the ears of the platform. The platform hears through the one enabled listener,
// from its object's world position and orientation, updated every frame after the late steps.
// Enabling a listener makes it the one heard; when several are enabled, the one enabled last
// is heard and a warning says so.

#include "platform/engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener, Component)

public:
    static void Reflect(TypeBuilder<AudioListener>& t);

    /// Whether the platform hears through this listener now.
    bool IsHeard() const;

    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace engine
