/*
 * Turns mesh and texture assets into GL objects the first time they are asked for, and hands the
 * same objects back afterwards. Both caches key their entries by asset id and hold a weak pointer,
 * so being cached does not keep an asset alive, and Purge deletes the GL objects whose asset has
 * expired. A mesh is uploaded again when its version differs from the uploaded one, whereas a
 * texture is uploaded once. UploadAhead sends textures from the library's loader through the same
 * Get, spreading their cost over several calls.
 */
#include "platform/engine/render/gl/GlResources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/engine/render/TextureLibrary.h"

namespace engine::gl {
namespace {

/// One interleaved mesh vertex as uploaded.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

// Clamping first keeps the result within a byte, and lround rounds to the nearest value: 0.5 gives
// 127.5 and becomes 128, while 1.7 becomes 255.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The positions set the vertex count. Normals, uvs and colours may be shorter or empty, and a
// vertex without one gets an up normal, uv zero or white, which leaves the shader's colour product
// unchanged.
std::vector<PackedVertex> Pack(const MeshData& data) {
    std::vector<PackedVertex> out(data.positions.size());
    for (size_t i = 0; i < out.size(); ++i) {
        PackedVertex& v = out[i];
        const glm::vec3& p = data.positions[i];
        const glm::vec3 n = i < data.normals.size() ? data.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < data.uvs.size() ? data.uvs[i] : glm::vec2(0);
        const glm::vec4 c = i < data.colors.size() ? data.colors[i] : glm::vec4(1);
        v = {{p.x, p.y, p.z},
             {n.x, n.y, n.z},
             {uv.x, uv.y},
             {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
    }
    return out;
}

// Records into the bound vertex array and refers to the buffer bound to GL_ARRAY_BUFFER at this
// moment, so both must be bound before the call.
void Attribute(GLuint location, GLint size, GLenum type, GLboolean normalized, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, normalized, sizeof(PackedVertex),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [id, gpu] : meshes_) Free(gpu);
}

const GpuMesh& GlMeshCache::Get(const MeshAsset& mesh) {
    // An unseen id creates an empty entry, whose zero vao marks it as not uploaded yet. The
    // returned reference survives later insertions but not a Purge that erases the entry.
    GpuMesh& gpu = meshes_[mesh.Id()];
    if (gpu.vao == 0 || gpu.version != mesh.Version()) {
        Upload(mesh, gpu);
        gpu.asset = mesh.weak_from_this();
    }
    return gpu;
}

void GlMeshCache::Upload(const MeshAsset& mesh, GpuMesh& gpu) {
    // The GL names are made once; a new version refills the same buffers, so the vao stays the
    // same.
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    const MeshData& data = mesh.Data();
    const std::vector<PackedVertex> vertices = Pack(data);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it has to happen while that is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    Attribute(kPosition, 3, GL_FLOAT, GL_FALSE, offsetof(PackedVertex, position));
    Attribute(kNormal, 3, GL_FLOAT, GL_FALSE, offsetof(PackedVertex, normal));
    Attribute(kUv, 2, GL_FLOAT, GL_FALSE, offsetof(PackedVertex, uv));
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    Attribute(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(PackedVertex, color));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(data.indices.size());
    gpu.version = mesh.Version();
}

void GlMeshCache::Free(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ebo) glDeleteBuffers(1, &gpu.ebo);
    // Back to the defaults, so that a zero vao again reads as not uploaded.
    gpu = {};
}

void GlMeshCache::Purge() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.asset.expired()) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

GlTextureCache::~GlTextureCache() {
    for (auto& [id, entry] : textures_) glDeleteTextures(1, &entry.id);
}

GLuint GlTextureCache::Get(const TextureAsset& texture) {
    Entry& entry = textures_[texture.Id()];
    if (entry.id) return entry.id;
    const TextureData& data = texture.Data();
    const TextureSampling& sampling = texture.Sampling();
    glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    // Tells GL that rows follow each other without padding. The setting belongs to the context and
    // outlasts this call.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data.width, data.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 data.rgba.data());
    const GLint wrap = sampling.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (sampling.mipmaps) {
        // Levels made on the CPU with the pixels: the driver's own would run a shader.
        const std::vector<TextureData>& mips = texture.Mips();
        // Level 0 is the full image, so mips[0] becomes level 1. Three mips fill levels 1 to 3,
        // and the maximum level below is then 3.
        for (size_t i = 0; i < mips.size(); ++i) {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, mips[i].width,
                         mips[i].height, 0, GL_RGBA, GL_UNSIGNED_BYTE, mips[i].rgba.data());
        }
        // Without this limit, a chain ending before 1 x 1 would leave the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(mips.size()));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps, so a texture with a single level must set
        // its own.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    entry.asset = texture.weak_from_this();
    return entry.id;
}

void GlTextureCache::UploadAhead(int count) {
    TextureLoader* loader = TextureLibrary::Loader();
    if (!loader) return;
    loader->Step();
    loader->TakeMade(madeCursor_, ahead_);
    auto next = ahead_.begin();
    // Textures that are already cached do not count against the limit. With count 2 and a queue of
    // A (cached), B, C and D, this uploads B and C and leaves D for the next call.
    for (int uploaded = 0; next != ahead_.end() && uploaded < count; ++next) {
        // A draw may have needed it first.
        if (textures_.count((*next)->Id())) continue;
        Get(**next);
        ++uploaded;
    }
    ahead_.erase(ahead_.begin(), next);
}

void GlTextureCache::Purge() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.asset.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
