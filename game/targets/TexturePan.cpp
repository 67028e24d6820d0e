/*
 * Takes the renderer once, then sets its material's vertical offset from the game clock: at
 * scrollSpeed 0.5, 4 s give an offset of 2.
 */
#include "game/targets/TexturePan.h"

#include "platform/engine/core/Time.h"
#include "platform/engine/render/MeshRenderer.h"

namespace game {

using namespace engine;

void TexturePan::Reflect(TypeBuilder<TexturePan>& t) {
    t.Field("scrollSpeed", &TexturePan::scrollSpeed);
}

void TexturePan::OnFirstFrame() {
    rend = GetComponent<MeshRenderer>();
}

void TexturePan::OnFrame() {
    rend->GetMaterial().textureOffset = Vec2(0, static_cast<float>(Time::Game()) * scrollSpeed);
}

}  // namespace game
