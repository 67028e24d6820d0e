#pragma once
// RenderSettings: the scene-wide look of the world: ambient light, fog, the sky gradient and the
// exposure of the tone mapping. The first live RenderSettings in scene order applies; without one
// the defaults do.
//
// Tone mapping: the lit world and the sky are drawn through a tone curve after `exposure` scales
// them. A colour whose brightest channel stays below kToneKnee passes unchanged, so authored
// colours look as authored; a brighter one (strong sun, highlights) is scaled down as a whole so
// that channel rolls off smoothly towards white instead of clipping, keeping its hue. Overlays
// (particles, trails) and the screen layer are not tone-mapped.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {

/// How fog thickens with distance d from the camera (metres): Linear from fogStart (clear)
/// to fogEnd (all fog); Exponential: 1 − exp(−density·d); ExponentialSquared:
/// 1 − exp(−(density·d)²).
enum class FogMode { None, Linear, Exponential, ExponentialSquared };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::FogMode, {engine::FogMode::None, "None"},
                  {engine::FogMode::Linear, "Linear"},
                  {engine::FogMode::Exponential, "Exponential"},
                  {engine::FogMode::ExponentialSquared, "ExponentialSquared"});

namespace engine {

/// The values themselves (what a frame is drawn with).
struct EnvironmentSettings {
    Color ambient{0.35f, 0.38f, 0.42f, 1};  ///< light reaching every surface, rgb
    FogMode fogMode = FogMode::None;
    Color fogColor{0.70f, 0.78f, 0.86f, 1};
    float fogDensity = 0.01f;                  ///< per metre (exponential modes)
    float fogStart = 20;                       ///< metres (linear)
    float fogEnd = 200;                        ///< metres (linear)
    Color skyTop{0.22f, 0.42f, 0.78f, 1};      ///< straight up
    Color skyHorizon{0.72f, 0.82f, 0.92f, 1};  ///< at the horizon
    Color skyBottom{0.36f, 0.38f, 0.36f, 1};   ///< straight down
    float exposure = 1;                        ///< scales colour before the tone curve

    /// How much fog covers a surface `distance` metres away, 0..1.
    float FogAmount(float distance) const;
    /// Brightest channel below which the tone curve changes nothing.
    static constexpr float kToneKnee = 0.7f;
    /// A colour as drawn on screen: `rgb` (each 0 up, unbounded) scaled by the exposure and put
    /// through the tone curve, each channel 0..1. The shaders apply the same curve.
    Vec3 ToneMapped(const Vec3& rgb) const;
};

class RenderSettings : public Component {
    ENGINE_COMPONENT(RenderSettings, Component)
public:
    static void Reflect(TypeBuilder<RenderSettings>& t);

    Color ambient = EnvironmentSettings{}.ambient;
    FogMode fogMode = EnvironmentSettings{}.fogMode;
    Color fogColor = EnvironmentSettings{}.fogColor;
    float fogDensity = EnvironmentSettings{}.fogDensity;  ///< per metre
    float fogStart = EnvironmentSettings{}.fogStart;      ///< metres
    float fogEnd = EnvironmentSettings{}.fogEnd;          ///< metres
    Color skyTop = EnvironmentSettings{}.skyTop;
    Color skyHorizon = EnvironmentSettings{}.skyHorizon;
    Color skyBottom = EnvironmentSettings{}.skyBottom;
    float exposure = EnvironmentSettings{}.exposure;

    /// The values a frame is drawn with.
    EnvironmentSettings Values() const;

    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace engine
