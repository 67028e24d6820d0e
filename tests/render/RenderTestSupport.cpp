/*
 * Builds the engine and posed objects that the render tests share, and passes on GL windows that
 * gltest keeps. MakeEngine registers the render types before it creates the engine, whose
 * ManualClock takes dt, so frame time does not depend on the machine.
 */
#include "tests/render/RenderTestSupport.h"

#include "platform/engine/render/RenderTypes.h"
#include "tests/support/GlTestWindow.h"

namespace rendertest {

std::unique_ptr<Engine> MakeEngine(double dt) {
    RegisterRenderTypes();
    EngineOptions options;
    options.clock = std::make_unique<ManualClock>(dt);
    return std::make_unique<Engine>(std::move(options));
}

SceneObject& AddObjectLookingAt(Engine& engine, const std::string& name, const Vec3& position,
                                const Vec3& target) {
    SceneObject& o = engine.CreateObject(name);
    o.GetTransform().SetPositionAndRotation(position, LookRotation(target - position));
    return o;
}

Window* TestWindow(GraphicsApi api) {
    return gltest::SharedWindow(api);
}

const std::string& TestWindowFailure(GraphicsApi api) {
    return gltest::WindowFailure(api);
}

}  // namespace rendertest
