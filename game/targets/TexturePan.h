#pragma once
// TexturePan: scrolls the main texture of its object's own material so a surface seems to flow.
// The offset is (0, game time × scrollSpeed), recomputed from the clock every frame (never
// accumulated), so it is the same whatever the frame rate and stands while time stands.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class TexturePan : public engine::Component {
    ENGINE_COMPONENT(TexturePan, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<TexturePan>& t);

    float scrollSpeed = 1;  ///< texture repeats per second of game time

    /// Takes the renderer on this object (required).
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Ref<engine::MeshRenderer> rend;
};

}  // namespace game
