/*
 * Draws a tinted image over the whole screen and lets its strength run down on game time, then
 * destroys its own object. StartFlash stores the settings and restarts the sequence, which calls
 * Draw once a frame; Draw takes the tint and texture from the fields and the alpha from the
 * sequence.
 */
#include "kit/screen/PainFlash.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/render/Screen.h"

namespace kit {

void PainFlash::Reflect(TypeBuilder<PainFlash>& t) {
    t.Field("painColor", &PainFlash::painColor)
        .Field("painTexture", &PainFlash::painTexture)
        .Field("painTime", &PainFlash::painTime);
}

void PainFlash::OnCreate() {
    ScreenImage* image = GetComponent<ScreenImage>();
    if (!image) {
        image = &Object().AddComponent<ScreenImage>();
        image->order = kFlashOrder;
        image->color = {painColor.r, painColor.g, painColor.b, 0};
    }
    image_ = image;
}

void PainFlash::StartFlash(Color color, TextureHandle texture, float time) {
    painColor = color;
    painTexture = std::move(texture);
    painTime = time;
    // An older sequence left running would overwrite the new strength and destroy the object
    // early.
    StopAllSequences();
    StartSequence(FlashSequence(time));
}

float PainFlash::Alpha() const {
    const ScreenImage* image = image_.Get();
    return image ? image->color.a : 0.0f;
}

void PainFlash::Draw(float strength) {
    ScreenImage* image = image_.Get();
    if (!image) return;
    // The image sits at the bottom-left corner and its inset spans the screen, so a rotated
    // or resized screen is covered from the next frame on.
    GetTransform().SetLocalPosition({0, 0, GetTransform().LocalPosition().z});
    image->pixelInset = {0, 0, static_cast<float>(Screen::Width()),
                         static_cast<float>(Screen::Height())};
    image->texture = painTexture;
    image->color = {painColor.r, painColor.g, painColor.b, Clamp01(strength)};
}

Sequence PainFlash::FlashSequence(float time) {
    // The unclamped start is what fades, and Draw clamps only the result. With start 2 and time 1,
    // the strength at 0.25 s is 1.5 and draws as 1; it drops below 1 after 0.5 s.
    const float start = painColor.a;
    double elapsed = 0;
    Draw(start);
    while (elapsed < time) {
        // Waiting before counting time leaves the full strength up for one frame. A time of 0 or
        // less skips the loop and goes straight to the removal.
        co_await NextFrame{};
        elapsed += Time::Delta();
        Draw(start * (1.0f - Clamp01(static_cast<float>(elapsed / time))));
    }
    Draw(0);
    Engine::Current().Destroy(Object());
}

}  // namespace kit
