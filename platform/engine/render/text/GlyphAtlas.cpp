/*
 * Caches rendered glyphs in one 8-bit coverage image, keyed by face, glyph and rounded pixel size.
 * A lookup that misses renders through FreeType, packs the bitmap onto a shelf, copies its pixels
 * and stores an entry; hits and misses both end by scaling that entry to the exact size asked for.
 * When no room is left the whole atlas is emptied and its generation number goes up, so rectangles
 * handed out earlier no longer describe the image. The dirty rectangle grows with each copy and
 * covers everything after construction or a reset.
 */
#include "platform/engine/render/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/engine/core/Log.h"

namespace engine {
namespace {

// Empty pixels kept between glyphs and along the atlas edges.
constexpr int kBorder = 1;

// Packs face, bucket and glyph into separate bit ranges: bits 48 and up, 32 to 47, and 0 to 31.
// Keys stay distinct only while face and bucket each fit in 16 bits.
uint64_t EntryKey(int face, uint32_t glyph, int bucket) {
    return (static_cast<uint64_t>(face) << 48) | (static_cast<uint64_t>(bucket) << 32) | glyph;
}

// The smallest rectangle holding both. An empty one is skipped, or its origin would stretch the
// result: {1, 1, 10, 10} and {12, 1, 8, 14} give {1, 1, 19, 14}.
AtlasRect Union(const AtlasRect& a, const AtlasRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

GlyphAtlas::GlyphAtlas(const FontLibrary& fonts, int width, int height)
    : fonts_(fonts),
      width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), 0),
      dirty_{0, 0, width, height} {
    assert(width >= 16 && height >= 16 && "a glyph atlas needs at least 16 × 16 pixels");
}

// Rounds to whole pixels so that close sizes share one bitmap: 15.6 and 16.4 both use bucket 16,
// and 0.3 is raised to 1.
int GlyphAtlas::SizeBucket(float pixelSize) {
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxSizeBucket);
}

std::optional<AtlasGlyph> GlyphAtlas::Find(int face, uint32_t glyph, float pixelSize) {
    assert(face >= 0 && face < fonts_.FaceCount() && "glyph of a face from another FontLibrary?");
    assert(pixelSize > 0 && "text pixel size must be positive (an unset label size?)");
    const int bucket = SizeBucket(pixelSize);
    const uint64_t key = EntryKey(face, glyph, bucket);
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        // May empty entries_ through Reset, so the new entry is inserted only after this returns.
        // Failures are not stored and are tried again on the next call.
        std::optional<Entry> entry = Rasterise(face, glyph, bucket);
        if (!entry) return std::nullopt;
        found = entries_.emplace(key, *entry).first;
    }
    return Placed(found->second, pixelSize);
}

/// Renders the glyph with FreeType and packs it, clearing the atlas first when it is full.
std::optional<GlyphAtlas::Entry> GlyphAtlas::Rasterise(int face, uint32_t glyph, int bucket) {
    FT_Face raster = fonts_.Face(face).raster;
    // Light hinting only moves outlines vertically, so the shaped (unhinted) advances still
    // match what is drawn.
    const bool failed =
        FT_Set_Pixel_Sizes(raster, 0, static_cast<FT_UInt>(bucket)) != 0 ||
        FT_Load_Glyph(raster, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Render_Glyph(raster->glyph, FT_RENDER_MODE_NORMAL) != 0 ||
        raster->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY;
    if (failed) {
        if (!std::exchange(warnedRasterFailed_, true)) {
            ErrorLog::Warn(fmt::format("text: FreeType cannot draw glyph {} of '{}' at {} px",
                                       glyph, fonts_.Face(face).path, bucket));
        }
        return std::nullopt;
    }
    const FT_Bitmap& bitmap = raster->glyph->bitmap;
    Entry entry;
    entry.left = raster->glyph->bitmap_left;
    entry.top = raster->glyph->bitmap_top;
    entry.bucket = bucket;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // A glyph without ink, such as a space, is still a success: its empty rectangle is cached and
    // takes no atlas room.
    if (width == 0 || height == 0) return entry;
    std::optional<AtlasRect> rect = Pack(width, height);
    if (!rect) {
        if (!std::exchange(warnedTooLarge_, true)) {
            ErrorLog::Warn(
                fmt::format("text: a {} × {} glyph of '{}' does not fit the {} × {} "
                            "glyph atlas; it is not drawn",
                            width, height, fonts_.Face(face).path, width_, height_));
        }
        return std::nullopt;
    }
    entry.rect = *rect;
    // Outline rendering always gives top-down rows, so the pitch is the row stride.
    Blit(entry.rect, bitmap.buffer, std::abs(bitmap.pitch));
    return entry;
}

std::optional<AtlasRect> GlyphAtlas::Pack(int width, int height) {
    // Checked before anything is cleared, so a glyph that could never fit does not wipe the
    // others. It also ensures that the retry after Reset succeeds.
    if (width + 2 * kBorder > width_ || height + 2 * kBorder > height_) return std::nullopt;
    if (std::optional<AtlasRect> rect = Allocate(width, height)) return rect;
    Reset();
    return Allocate(width, height);
}

/// Shelf packing: the tightest shelf that takes the glyph without wasting much height, else a
/// new shelf, else any shelf with room.
std::optional<AtlasRect> GlyphAtlas::Allocate(int width, int height) {
    // Height 20 gives a slack of 5, so shelves 20 to 25 high count as tight; below height 20 the
    // slack stays 4.
    const int slack = std::max(4, height / 4);
    Shelf* best = nullptr;
    Shelf* roomy = nullptr;
    for (Shelf& shelf : shelves_) {
        if (shelf.height < height || shelf.used + width + kBorder > width_) continue;
        if (!roomy || shelf.height < roomy->height) roomy = &shelf;
        if (shelf.height - height <= slack && (!best || shelf.height < best->height)) best = &shelf;
    }
    const int nextY =
        shelves_.empty() ? kBorder : shelves_.back().y + shelves_.back().height + kBorder;
    // Width is not tested here, because Pack has already checked it against an empty shelf. Adding
    // a shelf may move the vector's storage and invalidate roomy, which is not read once best is
    // set.
    if (!best && nextY + height + kBorder <= height_) {
        shelves_.push_back({nextY, height, kBorder});
        best = &shelves_.back();
    }
    if (!best) best = roomy;
    if (!best) return std::nullopt;
    const AtlasRect rect{best->used, best->y, width, height};
    best->used += width + kBorder;
    return rect;
}

void GlyphAtlas::Blit(const AtlasRect& rect, const uint8_t* rows, int pitch) {
    for (int row = 0; row < rect.height; ++row) {
        const size_t at = static_cast<size_t>(rect.y + row) * static_cast<size_t>(width_) +
                          static_cast<size_t>(rect.x);
        std::memcpy(&pixels_[at], rows + static_cast<ptrdiff_t>(row) * pitch,
                    static_cast<size_t>(rect.width));
    }
    dirty_ = Union(dirty_, rect);
}

void GlyphAtlas::Reset() {
    // Blit writes only glyph rectangles, so old pixels would otherwise show in the borders between
    // new glyphs.
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    shelves_.clear();
    entries_.clear();
    ++generation_;
    dirty_ = {0, 0, width_, height_};
}

AtlasGlyph GlyphAtlas::Placed(const Entry& entry, float pixelSize) const {
    // Metrics are stored at bucket size; a request for 15.6 px from bucket 16 scales them by
    // 0.975, while the texture coordinates stay unscaled.
    const float scale = pixelSize / static_cast<float>(entry.bucket);
    AtlasGlyph placed;
    placed.rect = entry.rect;
    placed.u0 = static_cast<float>(entry.rect.x) / static_cast<float>(width_);
    placed.v0 = static_cast<float>(entry.rect.y) / static_cast<float>(height_);
    placed.u1 = static_cast<float>(entry.rect.x + entry.rect.width) / static_cast<float>(width_);
    placed.v1 = static_cast<float>(entry.rect.y + entry.rect.height) / static_cast<float>(height_);
    placed.left = static_cast<float>(entry.left) * scale;
    placed.top = static_cast<float>(entry.top) * scale;
    placed.width = static_cast<float>(entry.rect.width) * scale;
    placed.height = static_cast<float>(entry.rect.height) * scale;
    return placed;
}

}  // namespace engine
