#pragma once
// DrawList: what the UI draws in one frame, as screen-space quads in back-to-front order.
//
// Every quad is four vertices and six indices; a large shape may be drawn as a few quads (strips
// fitted to its visible part), each with the shape's own DrawQuad. Shapes are drawn by distance
// functions in the fragment shader, so edges stay smooth at any scale: boxes (with rounded corners;
// a box whose radius is half its size is a circle), rings (whole, or an arc with a gap), vector
// icons (see IconShape) and glyphs sampled from the glyph atlas. Commands split the quads where the
// clip rectangle changes (scroll views) and where a cached layer begins or ends. The list is built
// on the CPU every frame, also in headless runs; only UiRenderer touches GL.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Rect.h"

namespace engine {

class Widget;

/// How the fragment shader colours a quad (the values are the shader's).
enum class QuadKind : uint8_t { Glyph = 0, Box = 1, Ring = 2, Icon = 3 };

/// One vertex of a UI quad.
struct UiVertex {
    Vec2 position{0, 0};  ///< screen pixels, (0, 0) at the bottom-left, y up
    /// Glyphs: atlas texture coordinates. Boxes and rings: the point relative to the shape's
    /// centre, in the widget's units. Icons: the point in the icon's square, -1..1.
    Vec2 local{0, 0};
    Vec4 color{1, 1, 1, 1};  ///< RGBA 0..1, straight (not premultiplied) alpha
    /// x: the QuadKind. Boxes: y, z half width and height, w corner radius (widget units).
    /// Rings: y outer radius, z thickness (widget units), w half the arc's angle (radians;
    /// pi for a whole ring). Icons: y the IconShape.
    Vec4 shape{0, 0, 0, 0};
};

/// A run of indices drawn with one clip rectangle.
struct DrawCommand {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    /// Pixels drawn outside are dropped (scissor); none: the whole screen.
    std::optional<Rect> clip;
    /// The cached layer the quads belong to (0, 1, ... in draw order), or -1: drawn straight.
    int layer = -1;
};

/// What a quad shows, kept beside the vertices for tests and debugging tools.
struct DrawQuad {
    QuadKind kind = QuadKind::Box;
    int icon = 0;                    ///< the IconShape of an icon quad
    Rect bounds;                     ///< screen pixels: the axis-aligned box around the shape
    Color color;                     ///< after alpha inheritance and the disabled look
    const Widget* widget = nullptr;  ///< the widget that drew it
};

class DrawList {
public:
    /// Forgets everything drawn (keeps the memory for the next frame).
    void Clear();
    /// Clip rectangle (screen pixels) of the quads added from now on; none: unclipped.
    void SetClip(const std::optional<Rect>& clip);
    /// The cached layer of the quads added from now on (-1: none). A layer's quads are one
    /// unbroken run of commands; the renderer draws them into a picture it keeps.
    void SetLayer(int layer) { layer_ = layer; }

    /// Adds a quad. `corners` and `local` go bottom-left, bottom-right, top-right, top-left.
    /// `bounds` is the shape's own box on the screen (without the quad's anti-aliasing margin).
    void AddQuad(const Vec2 (&corners)[4], const Vec2 (&local)[4], const Vec4& color,
                 const Vec4& shape, const DrawQuad& info);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<DrawCommand>& Commands() const { return commands_; }
    const std::vector<DrawQuad>& Quads() const { return quads_; }
    /// Quads drawn by `widget`, in draw order (tests).
    std::vector<DrawQuad> QuadsOf(const Widget* widget) const;

    /// Generation of the glyph atlas the glyph quads' coordinates belong to.
    int atlasGeneration = 0;

private:
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawCommand> commands_;
    std::vector<DrawQuad> quads_;
    std::optional<Rect> clip_;
    int layer_ = -1;
};

}  // namespace engine
