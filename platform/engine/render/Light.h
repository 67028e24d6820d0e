#pragma once
// Light: the sun. A directional light shining along its object's forward axis (+Z), with a
// shadow map over the part of the view nearest the camera. The first live light in scene
// order is the sun; others are ignored.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {

class Light : public Component {
    ENGINE_COMPONENT(Light, Component)
public:
    static void Reflect(TypeBuilder<Light>& t);

    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;        ///< multiplies the colour
    bool shadows = true;        ///< casts shadows from renderers with castShadows
    float shadowStrength = 1;   ///< 0..1: the share of sunlight a shadow takes away
    float shadowDistance = 60;  ///< metres from the camera the shadow map covers
    /// Width of a shadow's soft edge, metres; the shadow map's own texels set the least width.
    float shadowSoftness = 0.2f;

    /// The way the light travels, unit length.
    Vec3 Direction() const;

    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace engine
