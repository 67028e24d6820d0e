/*
 * Keeps an active fade in the registry's fades list and exposes its colour and order to
 * reflection.
 */
#include "platform/engine/render/ScreenFade.h"

#include "platform/engine/render/RenderSystem.h"

namespace engine {

void ScreenFade::Reflect(TypeBuilder<ScreenFade>& t) {
    t.Field("color", &ScreenFade::color).Field("order", &ScreenFade::order);
}

void ScreenFade::OnActivate() {
    RenderSystem::Get().Registry().fades.Add(*this);
}

void ScreenFade::OnDeactivate() {
    RenderSystem::Get().Registry().fades.Remove(*this);
}

}  // namespace engine
