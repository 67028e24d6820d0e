/*
 * Resets a frame for refilling; the number and environment keep their old values until the next
 * build overwrites them.
 */
#include "platform/engine/render/RenderFrame.h"

namespace engine {

void RenderFrame::Clear() {
    opaque.clear();
    transparent.clear();
    shadowCasters.clear();
    worldVertices.clear();
    worldBatches.clear();
    screenVertices.clear();
    screenBatches.clear();
    glyphs = nullptr;
    sun = {};
    view = {};
}

}  // namespace engine
