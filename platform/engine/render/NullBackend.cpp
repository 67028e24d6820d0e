#include "platform/engine/render/RenderBackend.h"

#include "platform/engine/render/text/GlyphAtlas.h"

namespace engine {

void NullBackend::Draw(RenderFrame& frame) {
    ++frames_;
    // Nothing uploads the atlas, so keep its dirty rectangle from growing stale.
    if (frame.glyphs) frame.glyphs->ClearDirty();
}

}  // namespace engine
