#pragma once
// ScaleTween: scales its scene object's transform between two local scales (a counter that
// pops, a panel that grows in). See Tween for playing it.

#include "platform/engine/ui/Tween.h"

namespace engine {

class ScaleTween : public Tween {
    ENGINE_COMPONENT(ScaleTween, Tween)
public:
    static void Reflect(TypeBuilder<ScaleTween>& t);

    Vec3 from{1, 1, 1};
    Vec3 to{1.25f, 1.25f, 1.25f};

protected:
    void Apply(float curved) override;
};

}  // namespace engine
