#include "tests/support/GlTestWindow.h"

#include <cstdlib>
#include <map>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <SDL.h>
#include <epoxy/gl.h>

namespace gltest {
namespace {

using engine::GraphicsApi;
using engine::Window;
using engine::WindowOptions;

struct OpenedWindow {
    std::unique_ptr<Window> window;
    std::string failure;
};

std::map<GraphicsApi, OpenedWindow>& Windows() {
    static std::map<GraphicsApi, OpenedWindow> windows;
    return windows;
}

/// Draws one triangle with raw GL, so the driver's one-time start-up of its shader compiler
/// happens here rather than in a test.
void WarmUpDriver(bool es) {
    const std::string version =
        es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    const std::string vs =
        version + "void main() { gl_Position = vec4(float(gl_VertexID) - 1.0, 0.0, 0.0, 1.0); }";
    const std::string fs = version + "out vec4 c; void main() { c = vec4(1.0); }";
    const GLuint program = glCreateProgram();
    for (auto [stage, source] :
         {std::pair{GL_VERTEX_SHADER, &vs}, std::pair{GL_FRAGMENT_SHADER, &fs}}) {
        const GLuint shader = glCreateShader(stage);
        const char* text = source->c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();
    glUseProgram(0);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}

OpenedWindow Open(GraphicsApi api) {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa keeps a few hundred bytes from the one-time start-up of its loader and shader
    // compiler, and is unloaded before the leak check, so no suppression by library name can
    // match them. Nothing of ours is allocated while the window opens and warms up.
    __lsan::ScopedDisabler driverStartUp;
#endif
    WindowOptions options;
    options.title = "gl test";
    options.width = kWindowWidth;
    options.height = kWindowHeight;
    options.hidden = true;
    options.allowOffscreen = true;
    options.vsync = engine::VsyncMode::Off;
    options.targetFrameRate = 0;
    options.api = api;
    Window::OpenResult opened = Window::Open(options);
    if (!opened && !std::getenv("SDL_VIDEODRIVER")) {
        // A display that cannot give us a context (or a stale DISPLAY): try without one.
        const std::string first = opened.error;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        opened = Window::Open(options);
        if (!opened) opened.error = first + "; offscreen: " + opened.error;
    }
    if (opened) WarmUpDriver(api == GraphicsApi::OpenGLES30);
    return {std::move(opened.window), opened.error};
}

}  // namespace

Window* SharedWindow(GraphicsApi api) {
    auto& windows = Windows();
    auto it = windows.find(api);
    if (it == windows.end()) it = windows.emplace(api, Open(api)).first;
    if (it->second.window) it->second.window->MakeCurrent();
    return it->second.window.get();
}

const std::string& WindowFailure(GraphicsApi api) {
    SharedWindow(api);
    return Windows()[api].failure;
}

}  // namespace gltest
