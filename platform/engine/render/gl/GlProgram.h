#pragma once
// GlProgram: a linked GLSL program. Needs a current GL context for its whole life.

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <string_view>

namespace engine::gl {

class GlProgram {
public:
    /// Compiles and links; on failure returns null and sets `error` to the driver's log,
    /// prefixed with `name` and the stage.
    static std::unique_ptr<GlProgram> Build(std::string_view name, const std::string& vertex,
                                            const std::string& fragment, std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    /// The location of a uniform (-1 when the program has none of that name, which GL ignores).
    GLint Location(const char* uniform) const { return glGetUniformLocation(id_, uniform); }
    GLuint Id() const { return id_; }

private:
    explicit GlProgram(GLuint id) : id_(id) {}
    GLuint id_;
};

}  // namespace engine::gl
