#pragma once
// UiSystem: the root of the user interface. It lays the live widgets out, routes pointers to
// them, advances tweens and rotators, and builds the frame's draw list.
//
// Screen: the design resolution is 1280 × 720 virtual pixels. It is scaled by the smaller fit,
// min(width / 1280, height / 720), so the whole design area is always on the screen; the spare
// room of a wider (19.5:9 phone) or taller (4:3 tablet) screen goes to the longer side, and
// widgets anchored to edges and corners move out to them while centred ones stay centred.
//
// Frame:
//  - step 2 (OnInput, after the input system's, which this system's constructor makes sure
//    of): lay out when this frame has pointer events or a wheel step, then route them. A press goes
//    to the topmost widget under it that takes input (live, inherited alpha above zero, inside its
//    scroll views, and willing: an enabled button, a slider, a scroll view, a widget that blocks);
//    the system claims the pointer in the input system for as long as it is down, so the game's
//    look area never sees it. Pointers that land on no such widget stay the game's. Click, change
//    and drag-finished handlers run here, inside the engine's guard.
//  - step 7 (OnAfterSequences): tweens advance (real time unless told otherwise), rotators turn
//    (game time unless told otherwise).
//  - step 9 (OnRender): the draw list is built (also headless, where nothing draws it, unless
//    SetBuildingWhenHeadless(false)).
//
// Drawing: the render system calls Draw(width, height) in its overlay pass, after the scene and
// before presenting; Draw builds the list if this frame has none yet and draws it with GL. What a
// widget marked `cached` and its subtree draw is one layer of the list, which the renderer keeps
// as a picture while it draws the same.
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/LiveList.h"
#include "platform/engine/input/PointerTracker.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/UiPainter.h"
#include "platform/engine/ui/Widget.h"

namespace engine {

class GlyphAtlas;
class InputSystem;
class Label;
class Rotator;
class ScrollView;
class TextShaper;
class Tween;
class UiRenderer;

class UiSystem : public Subsystem {
public:
    static constexpr float kVirtualWidth = 1280;  ///< virtual pixels
    static constexpr float kVirtualHeight = 720;  ///< virtual pixels
    /// Virtual pixels a press on a button inside a scroll view may move along the scroll axis
    /// before the scroll view takes it over as a drag.
    static constexpr float kScrollDragThreshold = 12;
    /// Virtual pixels one wheel step scrolls.
    static constexpr float kWheelStep = 60;
    /// An inherited alpha at or below this shows nothing (less than half a step of an 8-bit
    /// channel): such widgets are neither drawn nor hit.
    static constexpr float kInvisibleAlpha = 1.0f / 512.0f;

    /// Takes the input system first, so its step 2 runs before this one.
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The running engine's UI system, created on first use.
    static UiSystem& Get();

    /// Runs after the input system (-100) and before the touch rig, so the interface takes a press
    /// first and a rig button under a panel never sees it.
    int Priority() const override { return -50; }
    void OnInput() override;
    void OnAfterSequences() override;
    void OnRender() override;

    // --- Screen and layout ---

    /// Screen size in pixels (the input system's, which the window keeps up to date).
    Vec2 ScreenSize() const { return screen_; }
    /// Screen pixels per virtual pixel.
    float Scale() const { return scale_; }
    /// The screen in virtual pixels: at least 1280 × 720.
    Vec2 VirtualSize() const { return screen_ / scale_; }
    /// Lays every live widget out now (the system does at step 2 for the frame's pointers and
    /// at step 9 for the draw list; call it after changing widgets to read their placement at
    /// once).
    void UpdateLayout();
    /// Live widgets in draw order (back to front), from the last layout.
    const std::vector<Widget*>& DrawOrder() const { return ordered_; }

    // --- Pointers ---

    /// The widget a press at `screen` (pixels) would go to, or null (from the last layout).
    Widget* HitTest(Vec2 screen) const;
    /// The widget holding pointer `id`, or null.
    Widget* PressedWidget(int id) const;

    // --- Drawing ---

    /// Lays out and builds the draw list of the current state.
    const DrawList& BuildDrawList();
    /// The list built last.
    const DrawList& CurrentDrawList() const { return drawList_; }
    /// Whether step 9 builds the list in frames nobody draws (on by default: tests read it). A
    /// headless run turns it off; drawing still builds the list it draws.
    void SetBuildingWhenHeadless(bool build) { buildWhenHeadless_ = build; }
    /// Draws the frame's list into the current GL framebuffer of `width` × `height` pixels
    /// (the render system's overlay pass). The first call compiles the shaders, so it needs the
    /// GL context current; a context the renderer cannot use is one error line, and later calls
    /// draw nothing.
    void Draw(int widthPx, int heightPx);
    GlyphAtlas& Atlas();
    TextShaper& Shaper();
    const UiStats& Stats() const { return stats_; }

    // --- Sounds ---

    /// Plays a UI sound by clip name (a button's click) through the audio system if there is
    /// one; nothing otherwise. Replace the player to route UI sounds elsewhere.
    void PlaySound(std::string_view clip);
    void SetSoundPlayer(std::function<void(std::string_view)> player) {
        soundPlayer_ = std::move(player);
    }

    // --- Registration (the components call these) ---

    void Register(Widget& widget);
    void Unregister(Widget& widget);
    void Register(Tween& tween) { tweens_.Add(tween); }
    void Unregister(Tween& tween) { tweens_.Remove(tween); }
    void Register(Rotator& rotator) { rotators_.Add(rotator); }
    void Unregister(Rotator& rotator) { rotators_.Remove(rotator); }
    /// Gives every live label with a localisation key its text in the current language.
    void RelabelLocalised();

private:
    struct Press {
        int pointer = 0;
        Widget* widget = nullptr;
        ObjectHandle handle;  ///< the widget's, to notice it going away
        Vec2 pressLocal{0, 0};
        Vec2 pressScreen{0, 0};
    };
    /// What a subtree is laid out in.
    struct Frame {
        Rect rect;
        Affine2D toScreen;
        float alpha = 1;
        std::optional<Rect> clip;
        bool disabled = false;
    };

    // Layout (UiSystemLayout.cpp).
    /// Takes the screen size from the input system.
    void RefreshScreen();
    void SetScreen(Vec2 sizePx);
    void LayOutAll();
    void Paint();
    void CollectRoots();
    void LayOut(SceneObject& object, const Frame& parent, int level);
    void PlaceWidget(Widget& widget, const Frame& parent, Frame& children);
    Widget* LiveWidgetOf(const SceneObject& object) const;

    // Pointers (UiSystemPointers.cpp).
    void RoutePointers();
    void PointerDown(const PointerEvent& event);
    void PointerMove(const PointerEvent& event);
    void PointerUp(const PointerEvent& event);
    void RouteWheel();
    void HandOverToScroll(Press& press, const PointerEvent& event);
    ScrollView* EnclosingScrollView(const Widget& widget) const;
    PointerInfo InfoFor(const Press& press, const Widget& widget, Vec2 screen) const;
    Press* FindPress(int pointer);
    void DropPressesOf(const Widget& widget);
    bool StillThere(const Press& press) const;

    Engine& engine_;
    InputSystem& input_;
    Vec2 screen_{kVirtualWidth, kVirtualHeight};
    float scale_ = 1;

    LiveList<Widget> widgets_;
    LiveList<Tween> tweens_;
    LiveList<Rotator> rotators_;
    /// Object → its live widget, for the layout walk.
    std::unordered_map<const SceneObject*, Widget*> widgetOf_;
    std::vector<Widget*> roots_;
    std::vector<Widget*> ordered_;
    /// The cached layers of the last layout: each one's widgets, [first, end) of ordered_.
    std::vector<std::pair<size_t, size_t>> layerRanges_;
    /// Whether the layout walk is under a cached widget.
    bool inLayer_ = false;
    /// Per walk depth: the children being ordered (kept between frames).
    std::vector<std::vector<std::pair<int, SceneObject*>>> childScratch_;

    std::vector<Press> presses_;

    DrawList drawList_;
    uint64_t builtFrame_ = 0;
    bool builtOnce_ = false;
    bool buildWhenHeadless_ = true;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<UiRenderer> renderer_;
    int overlayId_ = 0;
    /// The roots (and their depths) the last sort was made from, and its result.
    std::vector<std::pair<Widget*, int>> sortedFrom_;
    std::vector<Widget*> sortedRoots_;
    uint64_t sortedStructure_ = 0;  ///< SceneObject::StructureVersion() of that sort
    bool rendererFailed_ = false;
    bool warnedDrawSize_ = false;
    UiStats stats_;
    std::function<void(std::string_view)> soundPlayer_;
};

}  // namespace engine
