/*
 * Builds the screens from small helpers: Child makes an object, Shape, Icon and Text put widgets
 * on it, and MakePanel and MakeButton combine them. BuildLevelScreens runs the builders in a fixed
 * order, the HUD first, because its counters go into the panels' hide lists and the gem buttons
 * call the HUD. Each builder records what it made in one LevelScreens, which the component keeps.
 * Within a panel the manager is added before the buttons, since their click entries bind to it.
 */
#include "game/screens/LevelScreenLayout.h"

#include <cmath>
#include <string>
#include <string_view>

#include "game/screens/ArrowsOverGUIManager.h"
#include "game/screens/GameOverGUIManager.h"
#include "game/screens/GamePauseGUIManager.h"
#include "game/screens/GemCountDisplay.h"
#include "game/screens/HUD.h"
#include "game/screens/LevelCompletionGUIManager.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/AlphaTween.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Rotator.h"
#include "platform/engine/ui/ScaleTween.h"
#include "platform/engine/ui/Sprite.h"

// Sections: building blocks; the HUD; the panels; the component.

namespace game {

using namespace engine;

namespace {

// Components run from 0 to 1 with alpha last: the card is nearly opaque, while the dim layer lets
// the level show through. kButtonColor goes to one button each on the game-over, pause and
// level-completed panels, and kLeaveColor to the other Retry and Menu buttons.
constexpr Color kCardColor{0.11f, 0.13f, 0.19f, 0.96f};
constexpr Color kDimColor{0, 0, 0, 0.55f};
constexpr Color kButtonColor{0.22f, 0.46f, 0.86f, 1};
constexpr Color kLeaveColor{0.36f, 0.38f, 0.46f, 1};
constexpr Color kBlueGemColor{0.25f, 0.6f, 1, 1};
constexpr Color kPurpleGemColor{0.72f, 0.36f, 0.95f, 1};
constexpr Color kGold{1, 0.82f, 0.25f, 1};
/// Panels draw above the HUD; the pause panel above the others.
constexpr int kPanelDepth = 100;
/// Seconds of the result panels' fade (real time).
constexpr float kPanelFade = 0.5f;

// --- Building blocks ---

SceneObject& Child(SceneObject& parent, std::string name, Vec2 position = {0, 0}) {
    // The position is local to the parent, so moving a card carries its title, message and buttons
    // with it.
    SceneObject& object = Game().CreateObject(std::move(name), &parent.GetTransform());
    object.GetTransform().SetLocalPosition({position.x, position.y, 0});
    return object;
}

// Returns the widget as its own type rather than as a base, so a caller can go on to set fields of
// a Sprite, Label or Button.
template <typename W>
W& Place(W& widget, Vec2 size, Anchor anchor = Anchor::Center) {
    widget.size = size;
    widget.anchor = anchor;
    return widget;
}

Sprite& Shape(SceneObject& object, SpriteShape shape, Vec2 size, Color color) {
    Sprite& sprite = Place(object.AddComponent<Sprite>(), size);
    sprite.shape = shape;
    sprite.color = color;
    return sprite;
}

// The icon gets a child object of its own, because the parent already carries a widget such as a
// button or a counter's back.
Sprite& Icon(SceneObject& parent, IconShape icon, Vec2 position, float edge, Color color = {}) {
    Sprite& sprite = Shape(Child(parent, "Icon", position), SpriteShape::Icon, {edge, edge}, color);
    sprite.icon = icon;
    return sprite;
}

// An empty key is for labels whose text is set in code, such as the counts. Localised text varies
// in length, so labels made here shrink to fit their box.
Label& Text(SceneObject& object, Vec2 size, float fontSize, std::string_view key = {}) {
    Label& label = Place(object.AddComponent<Label>(), size);
    label.fontSize = fontSize;
    label.key = std::string(key);
    label.shrinkToFit = true;
    return label;
}

/// A button's parts.
struct ButtonParts {
    // These are references to components held by scene objects, so the struct owns nothing and
    // serves only to finish a button while it is being built.
    Button& button;
    Sprite& icon;
    Label& caption;
};

/// A button with an icon on the left and a localised caption, calling `method` of `target`.
ButtonParts MakeButtonParts(SceneObject& parent, std::string name, Vec2 position, Vec2 size,
                            Color color, IconShape icon, std::string_view key, Component& target,
                            std::string_view method) {
    SceneObject& object = Child(parent, std::move(name), position);
    Button& button = Place(object.AddComponent<Button>(), size);
    button.color = color;
    button.radius = 16;
    // The method is given by name, as a manager registers it in Reflect. Renaming it there means
    // changing the string here too.
    button.onClick.push_back(ClickEntry::Bind(target, method));
    // The layout follows from the button's size. For 230 by 84 the icon edge is 42 and its centre
    // is at -115 + 42 = -73, so it spans -94 to -52. The caption is 230 - 84 - 24 = 122 wide with
    // its centre at 29, so it spans -32 to 90 and clears both the icon and the right edge at 115.
    const float iconEdge = size.y * 0.5f;
    Sprite& iconSprite = Icon(object, icon, {-size.x / 2 + iconEdge, 0}, iconEdge);
    Label& caption = Text(Child(object, "Caption", {iconEdge / 2 + 8, 0}),
                          {size.x - iconEdge * 2 - 24, size.y - 16}, 26, key);
    return {button, iconSprite, caption};
}

SceneObject& MakeButton(SceneObject& parent, std::string name, Vec2 position, Vec2 size,
                        Color color, IconShape icon, std::string_view key, Component& target,
                        std::string_view method) {
    // The panel managers store just the scene object. MakeGemButton needs the icon and caption as
    // well, so it calls MakeButtonParts directly.
    return MakeButtonParts(parent, std::move(name), position, size, color, icon, key, target,
                           method)
        .button.Object();
}

/// A panel: a dimmed screen that takes every pointer, a card with a title and a message, and
/// (for the result panels) its fade.
SceneObject& MakePanel(SceneObject& root, std::string name, std::string_view titleKey,
                       std::string_view messageKey, int depth, bool fades) {
    SceneObject& panel = Child(root, std::move(name));
    // This sprite sits on the panel object itself, beside the tween and later the manager, because
    // PanelWidget and PanelTween look on the manager's own object. Shape leaves the anchor at
    // Center, so Stretch has to be set afterwards.
    Sprite& dim = Shape(panel, SpriteShape::Rect, {0, 0}, kDimColor);
    dim.anchor = Anchor::Stretch;
    dim.blocksPointer = true;
    dim.depth = depth;
    if (fades) {
        AlphaTween& fade = panel.AddComponent<AlphaTween>();
        fade.duration = kPanelFade;
        fade.curve = TweenCurve::EaseOut;
    }
    // The card has to be the first child created under the panel, because CardOf finds it by
    // index.
    SceneObject& card = Child(panel, "Card");
    Sprite& cardShape = Shape(card, SpriteShape::RoundedRect, {660, 440}, kCardColor);
    cardShape.radius = 28;
    cardShape.depth = 1;
    Label& title = Text(Child(card, "Title", {0, 160}), {600, 72}, 50, titleKey);
    title.bold = true;
    // The pause panel passes an empty key and so gets no message label at all.
    if (!messageKey.empty()) {
        Label& message = Text(Child(card, "Message", {0, 92}), {580, 64}, 26, messageKey);
        message.wrap = true;
        message.color = {0.85f, 0.87f, 0.92f, 1};
    }
    return panel;
}

// Works only for a panel from MakePanel, whose first child is the card. BuildLevelCompleted calls
// this after adding the celebration, which is fine because the card was created before it.
SceneObject& CardOf(SceneObject& panel) {
    return panel.GetTransform().Children()[0]->Object();
}

// --- The HUD ---

/// One counter in a corner: icon, count and caption; returns the count's label.
Label& MakeCounter(SceneObject& parent, std::string name, Anchor anchor, Vec2 position,
                   IconShape icon, std::string_view captionKey) {
    // The anchor picks the corner and the position is the offset of the counter's centre from it.
    // Half of the 230 by 84 back is 115 by 42, so an offset of 140, -62 leaves a margin of 25 at
    // the side and 20 at the top.
    SceneObject& counter = Child(parent, std::move(name), position);
    Sprite& back = Shape(counter, SpriteShape::RoundedRect, {230, 84}, {0, 0, 0, 0.45f});
    back.anchor = anchor;
    back.radius = 20;
    Icon(counter, icon, {-78, 0}, 52);
    Label& count = Text(Child(counter, "Count", {20, 8}), {120, 50}, 42);
    count.bold = true;
    // The count is a number written in code, so it has no localisation key and starts from a plain
    // zero.
    count.text = "0";
    Label& caption = Text(Child(counter, "Caption", {20, -26}), {130, 24}, 18, captionKey);
    caption.color = {0.85f, 0.87f, 0.92f, 1};
    return count;
}

void BuildHud(SceneObject& root, LevelScreens& out) {
    SceneObject& hudObject = Child(root, "HUD");
    // Added before the HUD component, so that the audio source is on the object by the time the
    // HUD's creation step can run.
    hudObject.AddComponent<AudioSource>();
    HUD& hud = hudObject.AddComponent<HUD>();
    hud.sucessClip = "gem_success";
    hud.errorClip = "gem_error";
    // Both counters share this parent, so a panel hides them with one list entry while the HUD
    // object itself stays active. The gem buttons on the arrows-over panel call the HUD while the
    // counters are hidden.
    SceneObject& counters = Child(hudObject, "Counters");
    Place(counters.AddComponent<Widget>(), {0, 0}, Anchor::Stretch);
    hud.TargetLabel = MakeCounter(counters, "Targets", Anchor::TopLeft, {140, -62}, IconShape::Star,
                                  "hud.targets");
    hud.ArrowsLabel = MakeCounter(counters, "Arrows", Anchor::TopRight, {-140, -62},
                                  IconShape::Arrow, "hud.arrows");
    // The tween sits on the count label's own object, so just the number grows, to 1.35 times its
    // size, and the icon and caption stay still. Unlike the celebration's tween it is not set here
    // to play on activation.
    ScaleTween& pop = hud.ArrowsLabel->Object().AddComponent<ScaleTween>();
    pop.from = {1, 1, 1};
    pop.to = {1.35f, 1.35f, 1};
    pop.duration = 0.35f;
    pop.curve = TweenCurve::Back;
    out.hud = &hud;
    out.counters = &counters;
}

// --- The panels ---

HiddenObjects HiddenList(const LevelScreens& built, const HiddenObjects& extra) {
    // The counters come first and the level's extra objects follow. built.counters is set by
    // BuildHud, so calling this earlier would put a null entry in the list and leave the counters
    // showing.
    HiddenObjects list{Ref<SceneObject>(built.counters)};
    list.insert(list.end(), extra.begin(), extra.end());
    return list;
}

void BuildGameOver(SceneObject& root, LevelScreens& out, const HiddenObjects& hidden) {
    SceneObject& panel = MakePanel(root, "GameOver", "panel.game_over.title",
                                   "panel.game_over.message", kPanelDepth, true);
    GameOverGUIManager& manager = panel.AddComponent<GameOverGUIManager>();
    SceneObject& card = CardOf(panel);
    // The two buttons are 230 wide with centres at -130 and 130, so they span -245 to -15 and 15
    // to 245. That leaves a gap of 30 between them and keeps them inside the card's half width of
    // 330.
    manager.RetryBtnObj =
        MakeButton(card, "Retry", {-130, -140}, {230, 84}, kButtonColor, IconShape::Retry,
                   "button.retry", manager, "RetryButtonAction");
    manager.LobbyBtnObj =
        MakeButton(card, "Menu", {130, -140}, {230, 84}, kLeaveColor, IconShape::Home,
                   "button.menu", manager, "ReturnToLobbyButtonAction");
    // This copies the list, so each manager has its own. The rig that the level-completed manager
    // appends later does not reach the other panels' lists.
    manager.ObjectsToHide = hidden;
    out.gameOver = &manager;
}

void BuildPause(SceneObject& root, LevelScreens& out, const HiddenObjects& hidden) {
    // One step deeper than the result panels, with no message and no tween. FadeIn and FadeOut do
    // nothing for a manager without a tween.
    SceneObject& panel = MakePanel(root, "Pause", "panel.paused.title", {}, kPanelDepth + 1, false);
    GamePauseGUIManager& manager = panel.AddComponent<GamePauseGUIManager>();
    SceneObject& card = CardOf(panel);
    manager.ResumeBtnObj = MakeButton(card, "Resume", {0, 10}, {420, 96}, kButtonColor,
                                      IconShape::Play, "button.resume", manager, "ResumeGame");
    manager.RetryBtnObj =
        MakeButton(card, "Retry", {-110, -130}, {200, 80}, kLeaveColor, IconShape::Retry,
                   "button.retry", manager, "RetryButtonAction");
    manager.LobbyBtnObj =
        MakeButton(card, "Menu", {110, -130}, {200, 80}, kLeaveColor, IconShape::Home,
                   "button.menu", manager, "ReturnToLobbyButtonAction");
    manager.ObjectsToHide = hidden;
    out.pause = &manager;
}

/// Gold stars around the card, turning on real time and growing in each time they show.
SceneObject& MakeCelebration(SceneObject& panel) {
    // The effect hangs under the panel, not the card, so that it turns and grows without moving
    // the title or the button.
    SceneObject& effect = Child(panel, "Celebration");
    Place(effect.AddComponent<Widget>(), {720, 720});
    Rotator& turn = effect.AddComponent<Rotator>();
    turn.degreesPerSecond = {0, 0, 30};
    // Time is stopped when this panel opens, so a turn on game time would stand still. At 30
    // degrees per second a full turn takes 12 seconds.
    turn.useRealTime = true;
    ScaleTween& grow = effect.AddComponent<ScaleTween>();
    grow.from = {0.6f, 0.6f, 1};
    grow.to = {1, 1, 1};
    grow.duration = 0.8f;
    grow.curve = TweenCurve::Back;
    grow.playOnActivate = true;
    constexpr int kStars = 10;
    for (int i = 0; i < kStars; ++i) {
        // Ten stars stand 36 degrees apart on an ellipse with radii 340 and 300. Star 0 is at
        // (340, 0) with edge 56, and star 1 at about (275, 176) with edge 36. The division is done
        // in float, so another star count would still spread evenly.
        const float angle = static_cast<float>(i) * 360.0f / kStars * kDeg2Rad;
        const Vec2 at{std::cos(angle) * 340, std::sin(angle) * 300};
        Icon(effect, IconShape::Star, at, i % 2 == 0 ? 56.0f : 36.0f, kGold);
    }
    // Switched off once it is complete, so the stars stay hidden until LevelCompleted activates
    // them.
    effect.SetActive(false);
    return effect;
}

void BuildLevelCompleted(SceneObject& root, LevelScreens& out, const HiddenObjects& hidden) {
    SceneObject& panel = MakePanel(root, "LevelCompleted", "panel.completed.title",
                                   "panel.completed.message", kPanelDepth, true);
    LevelCompletionGUIManager& manager = panel.AddComponent<LevelCompletionGUIManager>();
    // The manager activates this object without a null check, so it has to be set before the level
    // can be completed.
    manager.LightingParticleObj = MakeCelebration(panel);
    manager.LobbyBtnObj =
        MakeButton(CardOf(panel), "Menu", {0, -140}, {300, 90}, kButtonColor, IconShape::Home,
                   "button.menu", manager, "ReturnToLobbyButtonAction");
    manager.ObjectsToHide = hidden;
    out.completed = &manager;
}

/// A gem button with its hint, and the count held in its corner; returns the count's label.
Label& MakeGemButton(SceneObject& row, std::string name, Vec2 position, Color color,
                     std::string_view hintKey, HUD& hud, std::string_view method) {
    // The shared button builder is used with a dark background, and the gem's colour then goes on
    // the icon and the count badge. At 280 by 96 the caption box is 160 by 80, which has room for
    // two lines at font size 26.
    ButtonParts parts =
        MakeButtonParts(row, std::move(name), position, {280, 96}, {0.17f, 0.2f, 0.3f, 1},
                        IconShape::Gem, hintKey, hud, method);
    parts.icon.color = color;
    // The hints are longer than the other captions: two lines if they need them.
    parts.caption.wrap = true;
    // The button's top right corner is at (140, 48), so a 44 wide badge centred at (126, 40)
    // sticks out by 8 to the right and 14 above.
    SceneObject& badge = Child(parts.button.Object(), "Held", {126, 40});
    Shape(badge, SpriteShape::Circle, {44, 44}, color);
    Label& count = Text(Child(badge, "Count"), {40, 36}, 24);
    count.bold = true;
    return count;
}

void BuildArrowsOver(SceneObject& root, LevelScreens& out, const HiddenObjects& hidden) {
    SceneObject& panel = MakePanel(root, "ArrowsOver", "panel.arrows_over.title",
                                   "panel.arrows_over.message", kPanelDepth, true);
    ArrowsOverGUIManager& manager = panel.AddComponent<ArrowsOverGUIManager>();
    SceneObject& card = CardOf(panel);
    SceneObject& gems = Child(card, "Gems", {0, -10});
    GemCountDisplay& display = gems.AddComponent<GemCountDisplay>();
    // The gem buttons call the HUD, not this panel's manager, and out.hud is dereferenced here, so
    // BuildHud must have run. Their centres at -150 and 150 with a width of 280 leave a gap of 20
    // between them.
    display.blueLabel = MakeGemButton(gems, "BlueGem", {-150, 0}, kBlueGemColor, "gem.blue_hint",
                                      *out.hud, "UseBlueGem");
    display.purpleLabel = MakeGemButton(gems, "PurpleGem", {150, 0}, kPurpleGemColor,
                                        "gem.purple_hint", *out.hud, "UsePurpleGem");
    manager.RetryBtnObj =
        MakeButton(card, "Retry", {-130, -150}, {230, 80}, kLeaveColor, IconShape::Retry,
                   "button.retry", manager, "RetryButtonAction");
    manager.LobbyBtnObj =
        MakeButton(card, "Menu", {130, -150}, {230, 80}, kLeaveColor, IconShape::Home,
                   "button.menu", manager, "ReturnToLobbyButtonAction");
    manager.ObjectsToHide = hidden;
    out.gems = &display;
    out.arrowsOver = &manager;
}

}  // namespace

LevelScreens BuildLevelScreens(SceneObject& root, const HiddenObjects& extraObjectsToHide) {
    LevelScreens built;
    // The HUD has to come first: HiddenList reads built.counters and BuildArrowsOver reads
    // built.hud. The panels do not depend on one another.
    BuildHud(root, built);
    const HiddenObjects hidden = HiddenList(built, extraObjectsToHide);
    BuildGameOver(root, built, hidden);
    BuildLevelCompleted(root, built, hidden);
    BuildArrowsOver(root, built, hidden);
    BuildPause(root, built, hidden);
    return built;
}

// --- The component ---

void LevelScreenLayout::Reflect(TypeBuilder<LevelScreenLayout>& t) {
    // Just the authored list is reflected. built_ is filled by the creation step and is not a
    // registered field.
    t.Field("extraObjectsToHide", &LevelScreenLayout::extraObjectsToHide);
}

// The list is copied into the panels here, so extraObjectsToHide must be filled before this step.
// Later changes to it do not reach the panels.
void LevelScreenLayout::OnCreate() {
    built_ = BuildLevelScreens(Object(), extraObjectsToHide);
}

}  // namespace game
