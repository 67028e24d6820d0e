/*
 * Runs the frame from live components to the screen. OnRender has the builder turn the registry
 * into frame_, the backend draws that frame, the overlays go on top, and then come a pending
 * screenshot and the present. Because frame_ is kept, Screenshot and ReadPixels can draw it again
 * later without gathering anew. A backend is held at all times, starting with the null one, so the
 * drawing code tests DrawsPixels rather than for null.
 */
#include "platform/engine/render/RenderSystem.h"

#include <fmt/format.h>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/FrameBuilder.h"
#include "platform/engine/render/PngWriter.h"
#include "platform/engine/render/SceneOrder.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/render/gl/GlBackend.h"
#include "platform/engine/render/text/GlyphAtlas.h"
#include "platform/engine/render/text/TextShaper.h"

namespace engine {

RenderSystem::RenderSystem(Engine& engine)
    : engine_(engine),
      backend_(std::make_unique<NullBackend>()),
      headlessWidth_(Screen::kDefaultWidth),
      headlessHeight_(Screen::kDefaultHeight),
      builder_(std::make_unique<FrameBuilder>()) {}

RenderSystem::~RenderSystem() {
    // GL objects go while the window's context is still there.
    backend_.reset();
}

RenderSystem& RenderSystem::Get() {
    return Engine::Current().Service<RenderSystem>();
}

// ---------------------------------------------------------------------------------------------
// Backends

bool RenderSystem::AttachWindow(Window& window, std::string* error) {
    std::string why;
    // Built before the current backend is touched, so a failure leaves that one in place.
    std::unique_ptr<RenderBackend> gl = CreateGlBackend(window, why);
    if (!gl) {
        ErrorLog::Write(fmt::format("RenderSystem: cannot draw into the window: {}", why));
        if (error) *error = why;
        return false;
    }
    backend_ = std::move(gl);
    window_ = &window;
    return true;
}

void RenderSystem::DetachWindow() {
    // The old backend is destroyed by this assignment, before the window pointer is dropped; sizes
    // then come from the headless values.
    backend_ = std::make_unique<NullBackend>();
    window_ = nullptr;
}

void RenderSystem::UseBackend(std::unique_ptr<RenderBackend> backend) {
    assert(backend && "RenderSystem::UseBackend needs a backend (use NullBackend to draw nothing)");
    backend_ = std::move(backend);
}

// ---------------------------------------------------------------------------------------------
// Screen and camera

int RenderSystem::ScreenWidth() const {
    // Clamped to 1, so a window with no drawable area still yields a usable size.
    return window_ ? std::max(window_->DrawableWidth(), 1) : headlessWidth_;
}

int RenderSystem::ScreenHeight() const {
    return window_ ? std::max(window_->DrawableHeight(), 1) : headlessHeight_;
}

void RenderSystem::SetScreenSize(int width, int height) {
    headlessWidth_ = std::max(width, 1);
    headlessHeight_ = std::max(height, 1);
}

// One pass keeps two candidates: the earliest camera in scene order and the earliest one tagged
// MainCamera. Each is compared by scene order, so the order of the registry does not matter. A
// tagged camera wins even when an untagged one comes earlier; the result is null when no camera is
// live.
Camera* RenderSystem::MainCamera() const {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    for (Camera* c : registry_.cameras.Items()) {
        if (!first || ComesBeforeInSceneOrder(c->Object(), first->Object())) first = c;
        if (c->Object().CompareTag("MainCamera") &&
            (!tagged || ComesBeforeInSceneOrder(c->Object(), tagged->Object()))) {
            tagged = c;
        }
    }
    return tagged ? tagged : first;
}

// ---------------------------------------------------------------------------------------------
// Frames

GlyphAtlas& RenderSystem::Glyphs() {
    if (!glyphs_) glyphs_ = std::make_unique<GlyphAtlas>(FontLibrary::Shared());
    return *glyphs_;
}

void RenderSystem::BuildFrame() {
    FrameTarget target;
    target.width = ScreenWidth();
    target.height = ScreenHeight();
    target.shadowMapSize = quality_.shadowMapSize;
    target.camera = MainCamera();
    // Glyphs() creates the atlas on first use, so frames without pixels or screen items do not
    // cause it to be made here.
    if (backend_->DrawsPixels() && !registry_.screenItems.empty()) {
        target.glyphs = &Glyphs();
        target.shaper = &TextShaper::Shared();
    }
    builder_->Build(registry_, target, frame_);
    frame_.number = engine_.Clock().frame;
}

int RenderSystem::AddOverlay(Overlay overlay) {
    // Ids count up and are not handed out again, so removing an id twice does nothing the second
    // time.
    overlays_.emplace_back(nextOverlayId_, std::move(overlay));
    return nextOverlayId_++;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& entry) { return entry.first == id; });
}

void RenderSystem::DrawAll() {
    backend_->Draw(frame_);
    if (!backend_->DrawsPixels()) return;
    const int w = ScreenWidth(), h = ScreenHeight();
    for (auto& [id, overlay] : overlays_) overlay(w, h);
}

void RenderSystem::OnRender() {
    // Comes first, so a requested screenshot stays pending while drawing is off.
    if (!drawing_) return;
    // A pending screenshot passes even without pixels, so the request is answered with false and
    // an error line instead of waiting forever.
    if (!gatherWithoutPixels_ && !backend_->DrawsPixels() && !pendingScreenshot_) return;
    BuildFrame();
    // Passed on every frame, so a rate changed by the game takes effect at the next one.
    if (window_ && Screen::HasTargetFrameRate())
        window_->SetTargetFrameRate(Screen::TargetFrameRate());
    DrawAll();
    if (pendingScreenshot_) {
        // Must run before Present, after which the back buffer can no longer be relied on. The
        // reset that follows makes one request cover one frame.
        screenshotWritten_ = WriteScreenshot(*pendingScreenshot_);
        pendingScreenshot_.reset();
    }
    if (window_ && presenting_) window_->Present();
}

std::optional<TextureData> RenderSystem::ReadPixels() {
    if (!backend_->DrawsPixels()) return std::nullopt;
    // The back buffer after a present holds nothing reliable: draw the frame again.
    DrawAll();
    return backend_->ReadPixels();
}

bool RenderSystem::Screenshot(const std::string& path) {
    if (!backend_->DrawsPixels()) {
        ErrorLog::Write(
            fmt::format("RenderSystem: no screenshot {}: the renderer draws no pixels "
                        "(headless); run in a window or under xvfb-run",
                        path));
        return false;
    }
    DrawAll();
    return WriteScreenshot(path);
}

bool RenderSystem::WriteScreenshot(const std::string& path) {
    std::optional<TextureData> pixels = backend_->ReadPixels();
    // Without pixels the condition below skips WritePng, so the reason for the log has to be set
    // here.
    std::string error = pixels ? "" : "the frame could not be read back";
    if (pixels && WritePng(path, *pixels, error)) return true;
    ErrorLog::Write(fmt::format("RenderSystem: screenshot {} not written: {}", path, error));
    return false;
}

}  // namespace engine
