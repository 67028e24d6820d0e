#pragma once
// Window: the game's SDL2 window with its OpenGL 3.3 core context (or OpenGL ES 3.0, which
// the shaders also accept). Resizable; F11 and Alt+Enter toggle fullscreen; the viewport
// follows the drawable size, so high-DPI screens get their full resolution. Presenting uses
// adaptive vsync where the driver has it, else vsync, else paces itself to the target frame
// rate.
//
// Main thread only. Without a display, Open fails with a message and no crash.

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class WindowMode { Windowed, Fullscreen };
/// What Open asks of vsync, best first: Adaptive falls back to On, On falls back to Off.
enum class VsyncMode { Adaptive, On, Off };
enum class GraphicsApi { OpenGL33, OpenGLES30 };

struct WindowOptions {
    std::string title = "Arrowtime";
    int width = 1280;  ///< windowed size, screen points (pixels on a normal-DPI screen)
    int height = 720;  ///< screen points
    WindowMode mode = WindowMode::Windowed;
    bool resizable = true;
    bool hidden = false;  ///< never shown (tests and benchmarks)
    /// Accept SDL's offscreen driver (EGL, no display) instead of failing. Tests only: a
    /// player without a display should hear about it.
    bool allowOffscreen = false;
    VsyncMode vsync = VsyncMode::Adaptive;
    int targetFrameRate = 60;  ///< frames per second paced to without vsync; 0: unpaced
    GraphicsApi api = GraphicsApi::OpenGL33;

    /// Parses "WIDTHxHEIGHT" (e.g. "1280x720"); nothing for anything else or a size below 1.
    static std::optional<std::pair<int, int>> ParseSize(std::string_view text);
};

/// Window-level happenings PollEvents reports besides the raw SDL events.
enum class WindowEvent { FocusLost, FocusGained, Minimized, Restored, Resized, CloseRequested };

class Window {
public:
    struct OpenResult;
    /// Opens a window with a current GL context. On failure the result holds no window and an
    /// error naming what was missing (no display, no GL 3.3 context...).
    static OpenResult Open(const WindowOptions& options);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Takes every pending SDL event: handles fullscreen keys, focus, minimising and resizing
    /// itself, then hands each event to `onEvent` (the input module consumes them) except the
    /// fullscreen keys it used. `onWindowEvent` hears the window-level happenings.
    void PollEvents(const std::function<void(const SDL_Event&)>& onEvent,
                    const std::function<void(WindowEvent)>& onWindowEvent = {});

    /// Shows the back buffer, then, without vsync, waits out the rest of the frame at the
    /// target frame rate.
    void Present();

    /// Input focus and not minimised: when false the game holds its frames and mutes audio.
    bool Focused() const { return focused_ && !minimized_; }
    bool Minimized() const { return minimized_; }
    bool QuitRequested() const { return quitRequested_; }
    void ClearQuitRequest() { quitRequested_ = false; }

    /// The drawable size in pixels (the viewport; larger than the window on high-DPI screens).
    int DrawableWidth() const;
    int DrawableHeight() const;
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

    /// The vsync the driver accepted.
    VsyncMode Vsync() const { return vsync_; }
    /// Frames per second Present paces to when vsync is off; 0: unpaced.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    GraphicsApi Api() const { return api_; }
    /// The GL renderer string (e.g. "llvmpipe (LLVM 15.0.6, 256 bits)").
    std::string RendererName() const;
    /// SDL's video driver ("x11", "wayland", "offscreen").
    std::string VideoDriver() const;
    SDL_Window* Handle() const { return window_; }
    /// Makes this window's GL context current (it is after Open).
    void MakeCurrent();

private:
    Window() = default;
    bool HandleOwnKeys(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event,
                           const std::function<void(WindowEvent)>& notify);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GraphicsApi api_ = GraphicsApi::OpenGL33;
    VsyncMode vsync_ = VsyncMode::Off;
    int targetFrameRate_ = 60;
    bool focused_ = true;
    bool minimized_ = false;
    bool quitRequested_ = false;
    uint64_t nextFrameDue_ = 0;  ///< SDL performance counter ticks
};

struct Window::OpenResult {
    std::unique_ptr<Window> window;
    std::string error;  ///< why it failed; empty on success
    explicit operator bool() const { return window != nullptr; }
};

}  // namespace engine
