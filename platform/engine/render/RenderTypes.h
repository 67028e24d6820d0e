#pragma once
// Registers the render module's component classes with the type registry, so scene files can
// name them: Camera, MeshRenderer, Light, RenderSettings, TrailRenderer, ParticleSystem,
// ScreenImage, ScreenText, ScreenFade. Idempotent; call once at start-up before loading scenes.

namespace engine {

void RegisterRenderTypes();

}  // namespace engine
