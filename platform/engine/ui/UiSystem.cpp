#include "platform/engine/ui/UiSystem.h"

#include <fmt/format.h>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/text/FontLibrary.h"
#include "platform/engine/render/text/GlyphAtlas.h"
#include "platform/engine/render/text/TextShaper.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Localisation.h"
#include "platform/engine/ui/Rotator.h"
#include "platform/engine/ui/Tween.h"
#include "platform/engine/ui/UiRenderer.h"

namespace engine {

UiSystem::UiSystem(Engine& engine) : engine_(engine), input_(engine.Service<InputSystem>()) {
    // Made now rather than by the first localised label, which may come alive while the
    // engine walks its subsystems.
    engine.Service<Localisation>();
    // Only an audio system that already runs: the UI never starts the sound device itself.
    soundPlayer_ = [this](std::string_view clip) {
        if (engine_.FindService<AudioSystem>())
            AudioSource::PlayClipAt(std::string(clip), Vec3(0), 1, 0);
    };
    RefreshScreen();
    // The interface is drawn over every frame the renderer draws.
    overlayId_ = engine.Service<RenderSystem>().AddOverlay([this](int w, int h) { Draw(w, h); });
}

UiSystem::~UiSystem() {
    // The overlay's callback holds this system, so it must be gone before the system is.
    // FindService is used because a renderer that has already gone must not be started again here.
    if (auto* render = engine_.FindService<RenderSystem>()) render->RemoveOverlay(overlayId_);
    // Widgets that outlive the system (they cannot, the engine removes scenes first) must not
    // call back into it.
    for (Widget* w : widgets_.Items()) {
        if (w) w->system_ = nullptr;
    }
}

UiSystem& UiSystem::Get() {
    return Engine::Current().Service<UiSystem>();
}

void UiSystem::OnInput() {
    RefreshScreen();
    // Only pointers read the placement at this step. With none this frame the layout is left
    // to whoever reads it next (the draw list, UpdateLayout): a headless frame lays nothing out.
    if (!input_.PointerEvents().empty() || input_.MouseWheel().y != 0) LayOutAll();
    RoutePointers();
    RouteWheel();
}

void UiSystem::OnAfterSequences() {
    const float real = engine_.Clock().realDelta;
    const float game = engine_.Clock().delta;
    tweens_.ForEach([&](Tween& tween) {
        engine_.Guard(&tween, "Advance",
                      [&] { tween.Advance(tween.ignoreTimeScale ? real : game); });
    });
    rotators_.ForEach([&](Rotator& rotator) {
        engine_.Guard(&rotator, "Advance",
                      [&] { rotator.Advance(rotator.useRealTime ? real : game); });
    });
}

void UiSystem::OnRender() {
    if (!buildWhenHeadless_) return;
    // builtFrame_ starts at 0, so in a frame numbered 0 the comparison alone would take the still
    // empty list for a finished one; builtOnce_ rules that out.
    if (!builtOnce_ || builtFrame_ != engine_.Clock().frame) BuildDrawList();
}

// ---------------------------------------------------------------------------------------------
// Drawing

GlyphAtlas& UiSystem::Atlas() {
    if (!atlas_) atlas_ = std::make_unique<GlyphAtlas>(FontLibrary::Shared());
    return *atlas_;
}

TextShaper& UiSystem::Shaper() {
    return TextShaper::Shared();
}

// Rebuilds even if this frame already has a list, and takes the screen size from the input system,
// whereas Draw lays out for the framebuffer it is given.
const DrawList& UiSystem::BuildDrawList() {
    RefreshScreen();
    Paint();
    return drawList_;
}

void UiSystem::Paint() {
    LayOutAll();
    GlyphAtlas& atlas = Atlas();
    const Localisation* localisation = engine_.FindService<Localisation>();
    const std::string_view language = localisation ? localisation->CurrentTag() : "";
    // A full atlas starts over while glyphs are being collected, which makes the coordinates
    // handed out before it stale: collect again (a second reset in one frame means the frame's
    // text alone overfills the atlas; it is drawn as far as it goes).
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int generation = atlas.Generation();
        drawList_.Clear();
        UiPainter painter(drawList_, TextContext{atlas, Shaper(), stats_, scale_, language},
                          screen_);
        // The layers in draw order; two with nothing drawn between them are one picture.
        size_t range = 0;
        int layer = -1, lastLayer = -1, layerCount = 0;
        size_t quadsAfterLast = 0;
        for (size_t i = 0; i < ordered_.size(); ++i) {
            if (layer >= 0 && i == layerRanges_[range].second) {
                ++range;
                lastLayer = std::exchange(layer, -1);
                quadsAfterLast = drawList_.Quads().size();
            }
            if (layer < 0 && range < layerRanges_.size() && i == layerRanges_[range].first) {
                const bool adjoins = lastLayer >= 0 && drawList_.Quads().size() == quadsAfterLast;
                layer = adjoins ? lastLayer : layerCount++;
            }
            drawList_.SetLayer(layer);
            Widget* w = ordered_[i];
            if (w->layout_.alpha <= kInvisibleAlpha) continue;
            painter.Begin(*w);
            w->Draw(painter);
        }
        drawList_.SetLayer(-1);
        drawList_.atlasGeneration = generation;
        if (atlas.Generation() == generation) break;
    }
    builtFrame_ = engine_.Clock().frame;
    builtOnce_ = true;
}

void UiSystem::Draw(int widthPx, int heightPx) {
    if (rendererFailed_ || widthPx <= 0 || heightPx <= 0) return;
    const Vec2 size(static_cast<float>(widthPx), static_cast<float>(heightPx));
    if (size != input_.ScreenSize() && !std::exchange(warnedDrawSize_, true)) {
        ErrorLog::Warn(
            fmt::format("ui: drawing at {}x{} px but the input system's screen is {}x{}; "
                        "pointers will miss (the window must tell both its size)",
                        widthPx, heightPx, input_.ScreenSize().x, input_.ScreenSize().y));
    }
    if (!builtOnce_ || builtFrame_ != engine_.Clock().frame || size != screen_) {
        SetScreen(size);
        Paint();
    }
    if (!renderer_) {
        renderer_ = std::make_unique<UiRenderer>();
        if (!renderer_->Ok()) {
            ErrorLog::Write("ui: cannot draw the interface: " + renderer_->Error());
            renderer_.reset();
            rendererFailed_ = true;
            return;
        }
    }
    renderer_->Render(drawList_, Atlas(), widthPx, heightPx);
    stats_.layerPictures = renderer_->LayerRedraws();
}

void UiSystem::PlaySound(std::string_view clip) {
    if (!clip.empty() && soundPlayer_) soundPlayer_(clip);
}

// ---------------------------------------------------------------------------------------------
// Registration

void UiSystem::Register(Widget& widget) {
    if (widget.system_) return;
    const SceneObject& object = widget.Object();
    // The first widget registered on an object keeps its place. A refused one is left with a null
    // system_, so it is never laid out and its later Unregister returns at once.
    if (auto it = widgetOf_.find(&object); it != widgetOf_.end() && it->second != &widget) {
        ErrorLog::Write(
            fmt::format("{}: ui: a scene object carries one widget; this {} is ignored "
                        "beside its {} (put it on a child object)",
                        object.Path(), widget.Type().name, it->second->Type().name));
        return;
    }
    widget.system_ = this;
    widgets_.Add(widget);
    widgetOf_[&object] = &widget;
}

void UiSystem::Unregister(Widget& widget) {
    if (widget.system_ != this) return;
    widget.system_ = nullptr;
    widgets_.Remove(widget);
    if (auto it = widgetOf_.find(&widget.Object());
        it != widgetOf_.end() && it->second == &widget) {
        widgetOf_.erase(it);
    }
    // Taken out now rather than at the next layout, because HitTest and DrawOrder read these raw
    // pointers in between.
    std::erase(ordered_, &widget);
    std::erase(roots_, &widget);
    // Last, so that by the time the widget hears of the cancel it is already out of the registry
    // and the draw order.
    DropPressesOf(widget);
}

void UiSystem::RelabelLocalised() {
    widgets_.ForEach([](Widget& w) {
        if (auto* label = dynamic_cast<Label*>(&w)) label->Relabel();
    });
}

}  // namespace engine
