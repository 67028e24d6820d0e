#pragma once
// RenderBackend: what turns a RenderFrame into pixels. The GL backend draws into a window;
// the null backend draws nothing (headless runs, tests of the CPU side).

#include <optional>

#include "platform/engine/render/RenderFrame.h"
#include "platform/engine/render/texture/TextureData.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// Whether Draw produces pixels (and ReadPixels can return them).
    virtual bool DrawsPixels() const = 0;
    /// Draws `frame` into the back buffer (main thread, once per engine frame, and again for a
    /// screenshot). Does not present it.
    virtual void Draw(RenderFrame& frame) = 0;
    /// The back buffer as drawn by the last Draw, RGBA8 with row 0 at the bottom, alpha forced
    /// opaque; nothing for a backend without pixels.
    virtual std::optional<TextureData> ReadPixels() = 0;
};

/// Takes frames and draws nothing; counts them.
class NullBackend : public RenderBackend {
public:
    bool DrawsPixels() const override { return false; }
    void Draw(RenderFrame& frame) override;
    std::optional<TextureData> ReadPixels() override { return std::nullopt; }

    uint64_t FramesDrawn() const { return frames_; }

private:
    uint64_t frames_ = 0;
};

}  // namespace engine
