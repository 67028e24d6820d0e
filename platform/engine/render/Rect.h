#pragma once
// Rect: an axis-aligned rectangle in screen pixels, y up from the bottom-left corner.

#include "platform/engine/core/FieldCodec.h"

namespace engine {

/// A rectangle in pixels: x and y are its bottom-left corner (y up), width and height its size.
struct Rect {
    float x = 0;       ///< pixels from the left edge
    float y = 0;       ///< pixels from the bottom edge
    float width = 0;   ///< pixels
    float height = 0;  ///< pixels

    float Right() const { return x + width; }
    float Top() const { return y + height; }
    bool operator==(const Rect&) const = default;
};

/// Scene files write a rectangle as [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static const char* Expected() { return "a rectangle [x, y, width, height] in pixels"; }
    static void Read(const Json& j, Rect& v, LoadContext&) {
        detail::ReadFloats<4>(j, &v.x, Expected());
    }
    static Json Write(const Rect& v) { return detail::WriteFloats<4>(&v.x); }
};

}  // namespace engine
