#pragma once
// RenderSystem: draws the main camera's view of the active scenes once per frame (step 9), in
// the order sky, opaque meshes, transparent meshes, trails, particles, screen images and text,
// fades. What to draw is gathered on the CPU into a RenderFrame (culling, sorting, ribbons,
// billboards, screen layout); a backend turns it into pixels: the GL backend in a window, or
// the null backend (the default) that draws nothing, for headless runs and tests.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/render/RenderBackend.h"
#include "platform/engine/render/RenderFrame.h"
#include "platform/engine/render/RenderRegistry.h"

namespace engine {

class Camera;
class FrameBuilder;
class GlyphAtlas;
class TextShaper;
class Window;

/// Costs that trade looks for speed.
struct RenderQuality {
    int shadowMapSize = 2048;  ///< texels along a side of the sun's shadow map
};

class RenderSystem : public Subsystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The running engine's render system, created on first use (with the null backend).
    static RenderSystem& Get();

    RenderRegistry& Registry() { return registry_; }

    // --- Backends ---

    /// Draws into `window` from now on with the GL backend, on the window's context. Returns
    /// false (with `error` set and an error line) when the context lacks what the renderer
    /// needs; the previous backend then stays. The window must outlive the attachment: call
    /// DetachWindow (or destroy the engine) before destroying it.
    bool AttachWindow(Window& window, std::string* error = nullptr);
    /// Frees the GL resources and returns to the null backend.
    void DetachWindow();
    Window* AttachedWindow() const { return window_; }
    /// Replaces the backend (the window, if any, stays attached for presenting).
    void UseBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& Backend() { return *backend_; }
    RenderQuality& Quality() { return quality_; }

    // --- Screen ---

    /// Screen size in pixels: the attached window's drawable size, else the headless size.
    int ScreenWidth() const;
    int ScreenHeight() const;
    /// The size used without a window (headless runs, --size); at least 1 × 1.
    void SetScreenSize(int width, int height);

    /// See Camera::Main.
    Camera* MainCamera() const;

    // --- Frames ---

    /// Step 9: gathers the frame, has the backend draw it, writes a requested screenshot,
    /// then presents it in the attached window (unless presenting is off).
    void OnRender() override;
    /// Whether OnRender presents (swaps) the window. Benchmarks and tests may turn it off.
    void SetPresenting(bool present) { presenting_ = present; }
    /// Whether OnRender does anything at all: a replay running ahead to the part it shows
    /// draws nothing (on by default).
    void SetDrawing(bool draw) { drawing_ = draw; }
    /// Whether OnRender gathers the frame while the backend draws no pixels (on by default:
    /// tests of the null backend read LastFrame). A headless run that never looks at the
    /// frame turns it off and saves the gathering each frame; a requested screenshot still
    /// gathers.
    void SetGatheringWithoutPixels(bool gather) { gatherWithoutPixels_ = gather; }

    /// The frame gathered by the last OnRender.
    const RenderFrame& LastFrame() const { return frame_; }

    /// Draws the last frame again and writes it to `path` as a PNG (top row first). False,
    /// with an error line naming the path, when the backend has no pixels or the file cannot
    /// be written.
    bool Screenshot(const std::string& path);
    /// Writes the next frame OnRender draws to `path`, before it is presented.
    void RequestScreenshot(std::string path) {
        pendingScreenshot_ = std::move(path);
        screenshotWritten_.reset();
    }
    /// Whether the requested screenshot was written (an error line says why not); nothing until
    /// its frame has been drawn.
    std::optional<bool> ScreenshotWritten() const { return screenshotWritten_; }
    /// The last frame drawn again and read back (row 0 at the bottom); nothing without pixels.
    std::optional<TextureData> ReadPixels();

    /// The glyph atlas screen text is drawn from (made on first use with the shared fonts).
    GlyphAtlas& Glyphs();

    // --- Overlays ---

    /// Something drawn over the 3D frame with the backend's context current (the interface),
    /// given the drawable size in pixels. Overlays draw in the order they were added, in every
    /// frame the backend draws pixels, screenshots included. Returns an id for RemoveOverlay.
    using Overlay = std::function<void(int widthPx, int heightPx)>;
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);

private:
    void BuildFrame();
    /// The 3D frame, then the overlays.
    void DrawAll();
    bool WriteScreenshot(const std::string& path);

    Engine& engine_;
    RenderRegistry registry_;
    std::unique_ptr<RenderBackend> backend_;
    Window* window_ = nullptr;
    RenderQuality quality_;
    int headlessWidth_ = 0;
    int headlessHeight_ = 0;
    bool presenting_ = true;
    bool drawing_ = true;
    bool gatherWithoutPixels_ = true;
    RenderFrame frame_;
    std::optional<std::string> pendingScreenshot_;
    std::optional<bool> screenshotWritten_;
    std::unique_ptr<GlyphAtlas> glyphs_;
    std::unique_ptr<FrameBuilder> builder_;
    std::vector<std::pair<int, Overlay>> overlays_;
    int nextOverlayId_ = 1;
};

}  // namespace engine
