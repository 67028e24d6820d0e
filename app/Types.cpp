#include "app/Types.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/RigCommands.h"
#include "app/Script.h"
#include "app/UiCommands.h"
#include "game/GameTypes.h"
#include "platform/engine/animation/AnimationTypes.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/AudioTypes.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/RenderTypes.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/ui/UiTypes.h"

namespace app {

void RegisterAllTypes() {
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAudioTypes();
    engine::RegisterUiTypes();
    engine::RegisterAnimationTypes();
    game::RegisterGameTypes();
}

void ConfigureHeadlessPlatform(engine::Engine& engine, int width, int height) {
    engine.Service<engine::InputSystem>().SetScreenSize(width, height);
    auto& render = engine.Service<engine::RenderSystem>();
    render.SetScreenSize(width, height);
    // Nothing looks at the frames of a headless run: neither the scene nor the interface is
    // gathered for drawing.
    render.SetGatheringWithoutPixels(false);
    engine.Service<engine::UiSystem>().SetBuildingWhenHeadless(false);
    // Made now rather than at the first play, so it sees each scene before its creation steps
    // (and starts on the clips they play).
    engine.Service<engine::AudioSystem>();
}

void UseHeadlessSound() {
    engine::AudioOptions audio;
    audio.device = engine::AudioDeviceKind::Silent;
    audio.synthesis = engine::ClipSynthesis::OnFirstUse;
    engine::AudioSystem::SetStartOptions(audio);
}

void ConfigureWindowedPlatform(engine::Engine& engine, engine::Window&) {
    engine.Service<engine::UiSystem>();
}

void AddScriptCommands(ScriptRunner& runner) {
    AddUiScriptCommands(runner);
    // No RigPointers is passed, so this runner gets its own set and shares no held buttons with
    // another runner.
    AddRigScriptCommands(runner);
}

// The answer is false whatever the engine's state, so this check alone never ends a run.
bool RunFinished(engine::Engine&) {
    return false;
}

void UpdateSizes(engine::Window& window, engine::InputSystem& input) {
    input.SetScreenSize(window.DrawableWidth(), window.DrawableHeight());
    int w = 0, h = 0;
    SDL_GetWindowSize(window.Handle(), &w, &h);
    input.SetWindowSize(w, h);
}

bool AttachToWindow(engine::Engine& engine, engine::Window& window, std::string& error) {
#if defined(__SANITIZE_ADDRESS__)
    // The driver's shader compiler starts up here and keeps a little of what it compiles.
    __lsan::ScopedDisabler driverStartUp;
#endif
    if (!engine.Service<engine::RenderSystem>().AttachWindow(window, &error)) return false;
    // The interface's renderer is made on its first draw: make it now, with the driver.
    engine.Service<engine::UiSystem>().Draw(window.DrawableWidth(), window.DrawableHeight());
    return true;
}

}  // namespace app
