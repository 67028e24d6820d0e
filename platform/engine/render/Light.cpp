/*
 * Lists the light in the render registry while it is active, and works out its direction from the
 * transform at each call, so turning the object turns the light with no cached value to refresh.
 */
#include "platform/engine/render/Light.h"

#include "platform/engine/render/RenderSystem.h"

namespace engine {

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowDistance", &Light::shadowDistance)
        .Field("shadowSoftness", &Light::shadowSoftness);
}

Vec3 Light::Direction() const {
    return glm::normalize(GetTransform().Forward());
}

void Light::OnActivate() {
    RenderSystem::Get().Registry().lights.Add(*this);
}

void Light::OnDeactivate() {
    RenderSystem::Get().Registry().lights.Remove(*this);
}

}  // namespace engine
