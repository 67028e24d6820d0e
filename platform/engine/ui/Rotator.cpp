/*
 * Turns its object by rate times elapsed time; the UI system drives it between OnActivate and
 * OnDeactivate.
 */
#include "platform/engine/ui/Rotator.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine {

void Rotator::Reflect(TypeBuilder<Rotator>& t) {
    t.Field("degreesPerSecond", &Rotator::degreesPerSecond)
        .Field("useRealTime", &Rotator::useRealTime);
}

void Rotator::Advance(float seconds) {
    if (seconds == 0 || degreesPerSecond == Vec3(0, 0, 0)) return;
    // At 90 degrees per second, half a second turns 45.
    GetTransform().Rotate(degreesPerSecond * seconds);
}

void Rotator::OnActivate() {
    UiSystem::Get().Register(*this);
}

void Rotator::OnDeactivate() {
    // Does nothing when the UI system no longer exists.
    if (UiSystem* ui = Engine::Current().FindService<UiSystem>()) ui->Unregister(*this);
}

}  // namespace engine
