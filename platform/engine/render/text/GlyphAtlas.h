#pragma once
// An 8-bit coverage bitmap holding rasterised glyphs, for the text renderer to upload as one
// single-channel texture.
//
// Glyphs are rasterised by FreeType on first use, at the requested size rounded to a whole
// pixel (the size bucket), and packed on shelves with a pixel of empty border around each, so
// bilinear sampling never bleeds between neighbours. What changed since the renderer last
// uploaded is the dirty rectangle.
//
// When a glyph no longer fits, the atlas clears itself and starts over: every glyph goes, the
// generation counter rises and the dirty rectangle becomes the whole bitmap. A renderer that
// batches glyphs compares Generation() before and after collecting a frame's glyphs and collects
// again when it changed, because rectangles handed out before a reset are stale.
//
// Main thread only (FreeType faces are not shared between threads).

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/engine/render/text/FontLibrary.h"

namespace engine {

/// A rectangle of atlas pixels; row 0 is the first row of Pixels().
struct AtlasRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const AtlasRect&) const = default;
};

/// Where a glyph is in the atlas and where to draw it. For a glyph shaped at (x, y) of a text
/// drawn at (ox, oy), y up, the quad runs from (ox + x + left, oy + y + top - height) to
/// (ox + x + left + width, oy + y + top), its top edge sampling v0.
struct AtlasGlyph {
    AtlasRect rect;  ///< atlas pixels; empty for a glyph with no ink (a space): draw nothing
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< rect as texture coordinates, v0 at row 0
    /// The quad relative to the glyph's shaped position, pixels at the requested size, y up:
    /// left edge, top edge (above the baseline), width and height.
    float left = 0, top = 0, width = 0, height = 0;
};

class GlyphAtlas {
public:
    static constexpr int kDefaultSize = 1024;   ///< pixels on a side: 1 MiB of coverage
    static constexpr int kMaxSizeBucket = 256;  ///< pixels per em; larger text is scaled up

    /// An empty atlas of `width` × `height` pixels for glyphs of `fonts` (which must outlive
    /// it). Its dirty rectangle starts as the whole bitmap, for the first upload.
    explicit GlyphAtlas(const FontLibrary& fonts, int width = kDefaultSize,
                        int height = kDefaultSize);

    /// Glyph `glyph` of face `face` at `pixelSize` (em size, pixels, > 0), rasterising and
    /// packing it on first use. Returns nothing for a glyph that cannot be drawn (too large
    /// for the atlas, or FreeType failed; each is one warning).
    std::optional<AtlasGlyph> Find(int face, uint32_t glyph, float pixelSize);

    /// Size of the bitmap, pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Coverage, one byte per pixel, row by row, Width() bytes per row, no padding.
    std::span<const uint8_t> Pixels() const { return pixels_; }

    /// The part of Pixels() changed since the last ClearDirty (empty when nothing did).
    AtlasRect Dirty() const { return dirty_; }
    /// Called by the renderer after uploading the dirty rectangle.
    void ClearDirty() { dirty_ = {}; }
    /// Starts at 0; rises by one each time the atlas clears itself because it was full.
    int Generation() const { return generation_; }
    /// Glyphs held at the moment (a size bucket of a glyph counts once).
    int GlyphCount() const { return static_cast<int>(entries_.size()); }

    /// The whole-pixel size a requested size is rasterised at.
    static int SizeBucket(float pixelSize);

private:
    struct Entry {
        AtlasRect rect;
        int left = 0;    ///< bitmap left of the pen, pixels at the bucket size
        int top = 0;     ///< bitmap top above the baseline, pixels at the bucket size
        int bucket = 0;  ///< pixels per em it was rasterised at
    };
    struct Shelf {
        int y = 0;       ///< top row
        int height = 0;  ///< rows
        int used = 0;    ///< columns taken from the left, border included
    };

    std::optional<Entry> Rasterise(int face, uint32_t glyph, int bucket);
    std::optional<AtlasRect> Pack(int width, int height);
    std::optional<AtlasRect> Allocate(int width, int height);
    void Blit(const AtlasRect& rect, const uint8_t* rows, int pitch);
    void Reset();
    AtlasGlyph Placed(const Entry& entry, float pixelSize) const;

    const FontLibrary& fonts_;
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    std::unordered_map<uint64_t, Entry> entries_;
    AtlasRect dirty_;
    int generation_ = 0;
    bool warnedTooLarge_ = false;
    bool warnedRasterFailed_ = false;
};

}  // namespace engine
