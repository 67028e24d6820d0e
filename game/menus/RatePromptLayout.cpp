/*
 * Builds the rate prompt as a card of texts and buttons under the root, and adds the RateInside
 * that shows or hides the card at its first frame. The buttons reach that component through a Ref,
 * which they test before each call.
 */
#include "game/menus/RatePromptLayout.h"

#include <string>

#include "game/menus/RateInside.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Sprite.h"

namespace game {

using namespace engine;

namespace {

template <typename W>
W& Add(SceneObject& parent, std::string name, Vec2 at) {
    SceneObject& o = Game().CreateObject(std::move(name), &parent.GetTransform());
    o.GetTransform().SetLocalPosition({at.x, at.y, 0});
    return o.AddComponent<W>();
}

// Texts here may run over several lines, so the label wraps as well as shrinks to stay within
// `size`.
Label& AddText(SceneObject& parent, std::string name, std::string key, float fontSize, Vec2 size,
               Vec2 at) {
    Label& label = Add<Label>(parent, std::move(name), at);
    label.key = std::move(key);
    label.fontSize = fontSize;
    label.size = size;
    label.wrap = true;
    label.shrinkToFit = true;
    return label;
}

Button& AddButton(SceneObject& parent, std::string name, std::string key, Vec2 at) {
    Button& button = Add<Button>(parent, std::move(name), at);
    button.size = {240, 70};
    button.color = Color{0.98f, 0.74f, 0.22f, 1};
    AddText(button.Object(), "Text", std::move(key), 28, {224, 60}, {0, 0}).color =
        Color{0.1f, 0.1f, 0.12f, 1};
    return button;
}

}  // namespace

RateInside& BuildRatePrompt(SceneObject& root) {
    // The card is built active and complete; whether it stays visible is left to RateInside.
    Sprite& card = Add<Sprite>(root, "RateDialog", {0, 0});
    card.shape = SpriteShape::RoundedRect;
    card.size = {760, 420};
    card.color = Color{0.09f, 0.11f, 0.17f, 0.97f};
    card.blocksPointer = true;
    card.depth = 60;
    AddText(card.Object(), "Title", "rate.title", 42, {700, 70}, {0, 140}).bold = true;
    AddText(card.Object(), "Text", "rate.text", 28, {680, 150}, {0, 30});

    // The component sits on the root and not on the card, because it switches the card off and
    // should stay active itself.
    RateInside& prompt = root.AddComponent<RateInside>();
    prompt.RateDialog = card.Object();
    Ref<RateInside> self = prompt;
    // With buttons 240 wide centred at -140 and 140, a gap of 40 is left between them.
    AddButton(card.Object(), "RateUs", "button.rate_us", {-140, -130}).AddClickHandler([self] {
        if (self) self->RateUs();
    });
    AddButton(card.Object(), "Later", "button.later", {140, -130}).AddClickHandler([self] {
        if (self) self->RateLater();
    });
    return prompt;
}

void RatePromptLayout::OnCreate() {
    BuildRatePrompt(Object());
}

}  // namespace game
