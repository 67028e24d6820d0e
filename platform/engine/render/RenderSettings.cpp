/*
 * Works out fog cover and tone-mapped colour from a set of environment values, and ties the
 * component holding those values to the renderer. While active, a RenderSettings sits in the
 * render system's registry, and Values copies its fields into the plain struct that does the
 * maths.
 */
#include "platform/engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/RenderSystem.h"

namespace engine {

float EnvironmentSettings::FogAmount(float distance) const {
    switch (fogMode) {
        case FogMode::None:
            return 0;
        case FogMode::Linear:
            // An empty or reversed range would divide by zero or flip the ramp, so it becomes a
            // hard step at fogEnd.
            if (fogEnd <= fogStart) return distance >= fogEnd ? 1.0f : 0.0f;
            // With start 20 and end 200, distance 110 gives 90 / 180 = 0.5.
            return std::clamp((distance - fogStart) / (fogEnd - fogStart), 0.0f, 1.0f);
        case FogMode::Exponential:
            return 1.0f - std::exp(-fogDensity * distance);
        case FogMode::ExponentialSquared: {
            const float x = fogDensity * distance;
            return 1.0f - std::exp(-x * x);
        }
    }
    return 0;
}

Vec3 EnvironmentSettings::ToneMapped(const Vec3& rgb) const {
    const Vec3 c = glm::max(rgb * exposure, Vec3(0));
    const float m = std::max({c.r, c.g, c.b});
    if (m <= kToneKnee) return c;
    // The curve leaves the knee with slope 1, so there is no kink, and approaches 1: m = 1 gives
    // about 0.89.
    const float rolled =
        kToneKnee + (1.0f - kToneKnee) * (1.0f - std::exp(-(m - kToneKnee) / (1.0f - kToneKnee)));
    return c * (rolled / m);
}

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& t) {
    t.Field("ambient", &RenderSettings::ambient)
        .Field("fogMode", &RenderSettings::fogMode)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("skyTop", &RenderSettings::skyTop)
        .Field("skyHorizon", &RenderSettings::skyHorizon)
        .Field("skyBottom", &RenderSettings::skyBottom)
        .Field("exposure", &RenderSettings::exposure);
}

EnvironmentSettings RenderSettings::Values() const {
    // Positional, so the order must match the members of EnvironmentSettings.
    return {ambient, fogMode, fogColor,   fogDensity, fogStart,
            fogEnd,  skyTop,  skyHorizon, skyBottom,  exposure};
}

void RenderSettings::OnActivate() {
    RenderSystem::Get().Registry().settings.Add(*this);
}

void RenderSettings::OnDeactivate() {
    RenderSystem::Get().Registry().settings.Remove(*this);
}

}  // namespace engine
