/*
 * Answers screen size queries from the current engine's render system, with fixed defaults when
 * there is none. The target frame rate is process-wide instead, so it outlasts an engine until it
 * is reset.
 */
#include "platform/engine/render/Screen.h"

#include <atomic>

#include "platform/engine/core/Engine.h"
#include "platform/engine/render/RenderSystem.h"

namespace engine {
namespace {

// Zero and small negative rates are real settings, so "not set" needs a value of its own.
constexpr int kUnset = -1000;
std::atomic<int> gTargetFrameRate{kUnset};

// Null without an engine or a render system; callers must check.
const RenderSystem* CurrentRenderSystem() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindService<RenderSystem>() : nullptr;
}

}  // namespace

int Screen::Width() {
    const RenderSystem* r = CurrentRenderSystem();
    return r ? r->ScreenWidth() : kDefaultWidth;
}

int Screen::Height() {
    const RenderSystem* r = CurrentRenderSystem();
    return r ? r->ScreenHeight() : kDefaultHeight;
}

int Screen::TargetFrameRate() {
    const int fps = gTargetFrameRate.load();
    return fps == kUnset ? 0 : fps;
}

void Screen::SetTargetFrameRate(int framesPerSecond) {
    gTargetFrameRate = framesPerSecond;
}

bool Screen::HasTargetFrameRate() {
    return gTargetFrameRate.load() != kUnset;
}

void Screen::ResetTargetFrameRate() {
    gTargetFrameRate = kUnset;
}

}  // namespace engine
