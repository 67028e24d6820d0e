#pragma once
// ScreenFade: a full-screen colour drawn over everything else (level fades, flashes). Fades
// draw last, by increasing order; a fade whose alpha is 0 draws nothing.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {

class ScreenFade : public Component {
    ENGINE_COMPONENT(ScreenFade, Component)
public:
    static void Reflect(TypeBuilder<ScreenFade>& t);

    Color color{0, 0, 0, 0};  ///< alpha 0 clear, 1 covers the screen
    int order = 0;

    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace engine
