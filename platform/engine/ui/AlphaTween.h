#pragma once
// AlphaTween: fades the widget on its own scene object (a panel, and with it everything under
// it) between two alphas. See Tween for playing it.

#include "platform/engine/ui/Tween.h"

namespace engine {

class Widget;

class AlphaTween : public Tween {
    ENGINE_COMPONENT(AlphaTween, Tween)
public:
    static void Reflect(TypeBuilder<AlphaTween>& t);

    float from = 0;
    float to = 1;

protected:
    void Apply(float curved) override;

private:
    bool warned_ = false;
};

}  // namespace engine
