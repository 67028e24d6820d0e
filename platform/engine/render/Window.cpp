/*
 * Opens an SDL window with an OpenGL context, turns SDL's event queue into window state and
 * callbacks, and shows finished frames at a steady rate. Open runs a fixed chain: choose a driver,
 * start video, set context attributes, create window and context, check the version, then pick the
 * swap interval; a failing step ends it with a message. PollEvents updates the focus, minimised
 * and quit flags that the game reads, and Present uses the stored vsync mode and frame rate to
 * decide whether it must wait itself.
 */
#include "platform/engine/render/Window.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <thread>

#include "platform/engine/core/LoadedLibraries.h"

namespace engine {
namespace {

bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool IsHeadlessDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

constexpr const char* kNoDisplay =
    "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (run with --headless --autoplay, or "
    "start under xvfb-run)";

/// Which driver SDL should use: nothing when the environment decides, "offscreen" when a
/// caller that accepts it has no display; an error when there is no display and no consent.
std::optional<std::string> CheckDisplay(const WindowOptions& options, std::string& error) {
    if (EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"))
        return std::nullopt;
    if (options.allowOffscreen) return std::string("offscreen");
    // Both the error and the "let SDL choose" results are nullopt, so the caller has to look at
    // `error` to tell them apart.
    error = kNoDisplay;
    return std::nullopt;
}

void SetContextAttributes(GraphicsApi api) {
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before either; the reset drops what an earlier window asked for.
    SDL_GL_ResetAttributes();
    if (api == GraphicsApi::OpenGLES30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

/// Asks for the best swap interval the driver accepts, walking down from `wanted`.
VsyncMode ChooseSwapInterval(VsyncMode wanted) {
    // -1 asks SDL for adaptive vsync. A refusal falls to the next line, which tries plain vsync
    // for both Adaptive and On.
    if (wanted == VsyncMode::Adaptive && SDL_GL_SetSwapInterval(-1) == 0)
        return VsyncMode::Adaptive;
    if (wanted != VsyncMode::Off && SDL_GL_SetSwapInterval(1) == 0) return VsyncMode::On;
    // Some drivers (Xvfb's) refuse even 0: they have no vsync to turn off, which is the same.
    SDL_GL_SetSwapInterval(0);
    return VsyncMode::Off;
}

}  // namespace

std::optional<std::pair<int, int>> WindowOptions::ParseSize(std::string_view text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    int w = 0, h = 0;
    // For "1280x720" x is 4: the width is read from characters 0 to 3 and the height from 5 to 7.
    const auto a = std::from_chars(text.data(), text.data() + x, w);
    const auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    // Both numbers must use up their whole part, so "1280x720x2" fails because the height stops at
    // the second x. An empty part or a number too large for int sets `ec`, and a negative one
    // fails the test against 1.
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() ||
        b.ptr != text.data() + text.size() || w < 1 || h < 1) {
        return std::nullopt;
    }
    return std::pair{w, h};
}

Window::OpenResult Window::Open(const WindowOptions& options) {
    OpenResult result;
    const std::optional<std::string> driver = CheckDisplay(options, result.error);
    if (!result.error.empty()) return result;
    // The hint only counts if it is set before the video subsystem starts.
    if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver->c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Returns before a Window exists, because its destructor would stop a video subsystem that
        // never started.
        result.error = fmt::format("cannot start SDL's video: {}", SDL_GetError());
        return result;
    }
    // From here the window's destructor undoes what was made, the video start included.
    std::unique_ptr<Window> w(new Window());
    const char* current = SDL_GetCurrentVideoDriver();
    // A set DISPLAY does not prove that a display answers, so the driver SDL really picked is
    // checked too, unless SDL_VIDEODRIVER named one.
    if (!options.allowOffscreen && !EnvSet("SDL_VIDEODRIVER") &&
        IsHeadlessDriver(current ? current : "")) {
        result.error = kNoDisplay;
        return result;
    }
    SetContextAttributes(options.api);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.mode == WindowMode::Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        result.error = fmt::format("cannot open a window: {}", SDL_GetError());
        return result;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    const char* apiName =
        options.api == GraphicsApi::OpenGLES30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    if (!w->context_) {
        result.error = fmt::format("cannot make an {} context: {}", apiName, SDL_GetError());
        return result;
    }
    w->MakeCurrent();
    // The driver is loaded by now.
    KeepThreadLocalLibrariesLoaded();
    // epoxy packs the version as major times 10 plus minor, so 3.3 is 33 and 4.6 is 46; it needs
    // the context made current above.
    const int version = epoxy_gl_version();
    if (version < (options.api == GraphicsApi::OpenGLES30 ? 30 : 33)) {
        result.error = fmt::format("the driver gave OpenGL {}.{} where {} is needed", version / 10,
                                   version % 10, apiName);
        return result;
    }
    w->api_ = options.api;
    w->vsync_ = ChooseSwapInterval(options.vsync);
    w->targetFrameRate_ = options.targetFrameRate;
    result.window = std::move(w);
    return result;
}

// Runs for half-opened windows too, hence the null checks. The context goes before its window and
// the video subsystem last, balancing the start in Open.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

bool Window::HandleOwnKeys(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    const SDL_Keysym& key = event.key.keysym;
    const bool toggle = key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT));
    if (!toggle) return false;
    // Repeats and releases are swallowed without toggling; otherwise holding F11 would flip the
    // mode again and again.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) ToggleFullscreen();
    return true;
}

void Window::HandleWindowEvent(const SDL_WindowEvent& e,
                               const std::function<void(WindowEvent)>& notify) {
    if (e.windowID != SDL_GetWindowID(window_)) return;
    auto tell = [&](WindowEvent what) {
        if (notify) notify(what);
    };
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            tell(WindowEvent::FocusLost);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            tell(WindowEvent::FocusGained);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            tell(WindowEvent::Minimized);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // SDL also sends these when a window that was never minimised is maximised or put
            // back, so only a window leaving the minimised state is reported as Restored.
            if (minimized_) {
                minimized_ = false;
                tell(WindowEvent::Restored);
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            tell(WindowEvent::Resized);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested_ = true;
            tell(WindowEvent::CloseRequested);
            break;
        default:
            break;
    }
}

void Window::PollEvents(const std::function<void(const SDL_Event&)>& onEvent,
                        const std::function<void(WindowEvent)>& onWindowEvent) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (HandleOwnKeys(event)) continue;
        if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window, onWindowEvent);
        // SDL follows the closing of the last window with SDL_QUIT; the flag keeps that from being
        // reported as a second close request.
        if (event.type == SDL_QUIT && !quitRequested_) {
            quitRequested_ = true;
            if (onWindowEvent) onWindowEvent(WindowEvent::CloseRequested);
        }
        if (onEvent) onEvent(event);
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
    if (vsync_ != VsyncMode::Off || targetFrameRate_ <= 0) {
        nextFrameDue_ = 0;
        return;
    }
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    // At 1,000,000,000 ticks a second and 60 frames, the period is 16,666,666 ticks.
    const uint64_t period = frequency / static_cast<uint64_t>(targetFrameRate_);
    const uint64_t now = SDL_GetPerformanceCounter();
    // A frame that ran late starts a fresh schedule instead of rushing the next ones.
    if (nextFrameDue_ == 0 || now > nextFrameDue_ + period) {
        nextFrameDue_ = now + period;
        return;
    }
    if (now < nextFrameDue_) {
        const double seconds =
            static_cast<double>(nextFrameDue_ - now) / static_cast<double>(frequency);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    // Steps from the due time, not from now, so oversleeping does not add up: with a period of 16,
    // a frame due at 100 that wakes at 103 still puts the next at 116.
    nextFrameDue_ += period;
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

bool Window::IsFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

std::string Window::RendererName() const {
    // glGetString gives null when no context is current.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

std::string Window::VideoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

}  // namespace engine
