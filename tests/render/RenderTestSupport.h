#pragma once
// Helpers of the render tests: a headless engine on the manual clock with the render types
// registered, and a small hidden window with a GL context for the tests that need pixels.

#include <memory>
#include <string>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Window.h"

namespace rendertest {

using namespace engine;

/// An engine on a manual clock of `dt` seconds per frame, render types registered.
std::unique_ptr<Engine> MakeEngine(double dt = 1.0 / 60.0);

/// An object at `position` whose forward axis points at `target`.
SceneObject& AddObjectLookingAt(Engine& engine, const std::string& name, const Vec3& position,
                                const Vec3& target);

/// A hidden 320 × 180 window with a GL context of `api`, opened once per process and kept;
/// null when no GL context of that kind can be made here (TestWindowFailure says why).
Window* TestWindow(GraphicsApi api = GraphicsApi::OpenGL33);
const std::string& TestWindowFailure(GraphicsApi api = GraphicsApi::OpenGL33);

}  // namespace rendertest
