#pragma once
// ScreenText: a line or block of text on the screen (labels, counters, the kit's text
// displays). Its transform's local x and y place its anchor point as fractions of the screen,
// (0, 0) bottom-left; `anchor` says which point of the text's box sits there, and the lines
// align to the same side (left, centre, right).

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {

enum class ScreenTextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ScreenTextAnchor, {engine::ScreenTextAnchor::UpperLeft, "UpperLeft"},
                  {engine::ScreenTextAnchor::UpperCenter, "UpperCenter"},
                  {engine::ScreenTextAnchor::UpperRight, "UpperRight"},
                  {engine::ScreenTextAnchor::MiddleLeft, "MiddleLeft"},
                  {engine::ScreenTextAnchor::MiddleCenter, "MiddleCenter"},
                  {engine::ScreenTextAnchor::MiddleRight, "MiddleRight"},
                  {engine::ScreenTextAnchor::LowerLeft, "LowerLeft"},
                  {engine::ScreenTextAnchor::LowerCenter, "LowerCenter"},
                  {engine::ScreenTextAnchor::LowerRight, "LowerRight"});

namespace engine {

class ScreenText : public Component {
    ENGINE_COMPONENT(ScreenText, Component)
public:
    static void Reflect(TypeBuilder<ScreenText>& t);

    std::string text;     ///< UTF-8; '\n' breaks lines
    float fontSize = 24;  ///< em size, pixels
    Color color{1, 1, 1, 1};
    ScreenTextAnchor anchor = ScreenTextAnchor::UpperLeft;
    bool bold = false;
    float maxWidth = 0;      ///< pixels to wrap at; 0: no wrapping
    Vec2 pixelOffset{0, 0};  ///< pixels added to the anchor point
    int order = 0;           ///< screen items draw by increasing order, later ones on top

    /// The anchor point in pixels on a screen of `screenSize` pixels.
    Vec2 AnchorPoint(const Vec2& screenSize) const;
    /// Where the top-left corner of a `width` × `height` pixel box goes for this anchor.
    Vec2 BoxTopLeft(const Vec2& screenSize, float width, float height) const;

    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace engine
