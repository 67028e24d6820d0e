#pragma once
// PainFlash: the tinted full-screen flash of being hurt. Started with a colour, a texture and a
// time, it covers the screen with the texture (plain when none) tinted by the colour and fades
// its alpha linearly to 0 over the time (game time, so it freezes with the game), then removes
// its object. The colour's alpha may be above 1 (the player passes damage / 5 unclamped): the
// flash then stays opaque until the fading alpha drops below 1.

#include "platform/engine/core/Component.h"
#include "platform/engine/render/ScreenImage.h"
#include "platform/engine/render/TextureAsset.h"

namespace kit {

using namespace engine;

class PainFlash : public Component {
    ENGINE_COMPONENT(PainFlash, Component)
public:
    static void Reflect(TypeBuilder<PainFlash>& t);

    /// Draw order among screen images: over the reticle and the displays.
    static constexpr int kFlashOrder = 900;

    Color painColor{0.221f, 0, 0, 0.44f};  ///< tint; alpha is the starting strength (may be > 1)
    TextureHandle painTexture;             ///< the flash's image; null: plain colour
    float painTime = 0.75f;                ///< s of game time from full strength to nothing

    /// Starts the flash from full strength (restarting one under way on this object).
    void StartFlash(Color color, TextureHandle texture, float time);

    /// The alpha drawn now, 0..1.
    float Alpha() const;

    void OnCreate() override;

private:
    Sequence FlashSequence(float time);
    void Draw(float strength);

    Ref<ScreenImage> image_;
};

}  // namespace kit
