#pragma once
// GPU copies of mesh and texture assets, made on first use and kept while their assets live.
// Need a current GL context for their whole life.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/render/MeshAsset.h"
#include "platform/engine/render/TextureAsset.h"

namespace engine::gl {

/// Vertex attribute locations of mesh vertex arrays (the lit and shadow programs use them).
enum MeshAttribute : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kColor = 3 };

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    std::weak_ptr<const MeshAsset> asset;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// The GPU mesh of `mesh`, uploading it when new or when its version changed.
    const GpuMesh& Get(const MeshAsset& mesh);
    /// Frees the GPU meshes whose assets are gone.
    void Purge();
    size_t Size() const { return meshes_.size(); }

private:
    static void Upload(const MeshAsset& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<uint64_t, GpuMesh> meshes_;
};

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The GL texture of `texture`, uploading it on first use.
    GLuint Get(const TextureAsset& texture);
    /// Before a frame's draws: uploads up to `count` of the textures the library's loader has
    /// made that no draw has asked for yet (an incremental loader first makes its next one),
    /// so the frames that first draw them find them uploaded. Nothing without a loader.
    void UploadAhead(int count);
    void Purge();
    size_t Size() const { return textures_.size(); }

private:
    struct Entry {
        GLuint id = 0;
        std::weak_ptr<const TextureAsset> asset;
    };
    std::unordered_map<uint64_t, Entry> textures_;
    /// How many of the loader's made textures were taken into `ahead_`.
    size_t madeCursor_ = 0;
    std::vector<TextureHandle> ahead_;
};

}  // namespace engine::gl
