/*
 * Formats a label and a number and hands the text to a ScreenText late in the frame, only when the
 * string differs from the last one written.
 */
#include "kit/screen/TextDisplay.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/engine/core/SceneObject.h"

namespace kit {

void TextDisplay::Reflect(TypeBuilder<TextDisplay>& t) {
    t.Field("shownValue", &TextDisplay::shownValue)
        .Field("normalColor", &TextDisplay::normalColor)
        .Field("label", &TextDisplay::label);
}

void TextDisplay::OnCreate() {
    ScreenText* text = GetComponent<ScreenText>();
    if (!text) {
        text = &Object().AddComponent<ScreenText>();
        text->color = normalColor;
    }
    text_ = text;
}

std::string TextDisplay::Formatted() const {
    // The owners keep whole numbers here; rounding only keeps a stray fraction off the screen.
    return fmt::format("{}{}", label, static_cast<long long>(std::nearbyint(shownValue)));
}

void TextDisplay::OnLateFrame() {
    ScreenText* text = text_.Get();
    if (!text) return;
    std::string now = Formatted();
    // The comparison is with the display's own copy, so going from 57.2 to 57.4 writes nothing,
    // and text that others put into the ScreenText stays until the number or label changes.
    if (wroteOnce_ && now == written_) return;
    text->text = now;
    written_ = std::move(now);
    wroteOnce_ = true;
}

}  // namespace kit
