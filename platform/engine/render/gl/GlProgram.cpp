/*
 * Turns a pair of GLSL sources into a linked program, or into an error text that names the shader
 * and the step that failed. Both stages are compiled first, then linked; whatever was created
 * before a failure is deleted on the way out. A context must be current throughout.
 */
#include "platform/engine/render/gl/GlProgram.h"

#include <fmt/format.h>

#include <vector>

namespace engine::gl {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero and is 0 when there is no log. One zeroed
    // char is the minimum, so the result is then an empty string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

// Returns 0 on failure, which GL never uses as a shader name; log is written only in that case.
GLuint Compile(GLenum stage, const std::string& source, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    log = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::Build(std::string_view name, const std::string& vertex,
                                            const std::string& fragment, std::string& error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    if (!vs) {
        error = fmt::format("shader {} (vertex) does not compile: {}", name, log);
        return nullptr;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        error = fmt::format("shader {} (fragment) does not compile: {}", name, log);
        return nullptr;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are merely marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log has to be read before the program is deleted.
        error = fmt::format("shader {} does not link: {}", name, InfoLog(id, true));
        glDeleteProgram(id);
        return nullptr;
    }
    return std::unique_ptr<GlProgram>(new GlProgram(id));
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

}  // namespace engine::gl
