#include "platform/engine/render/text/TextShaper.h"

#include <hb.h>

#include <algorithm>
#include <cassert>
#include <functional>
#include <iterator>

#include "platform/engine/render/text/Utf8.h"

namespace engine {
namespace {

struct DecodedText {
    std::vector<hb_codepoint_t> codes;
    std::vector<uint32_t> offsets;   ///< byte offset of each character, then the text's length
    std::vector<uint8_t> malformed;  ///< 1 where the bytes were not UTF-8 (code is U+FFFD)
};

// Texts a shaper remembers as seen once, for keepOnlyRepeated.
constexpr size_t kSeenSlots = 4096;

void Decode(std::string_view utf8, DecodedText& text) {
    text.codes.clear();
    text.offsets.clear();
    text.malformed.clear();
    for (size_t at = 0; at < utf8.size();) {
        const Utf8Char c = DecodeUtf8(utf8, at);
        // Lines are the layout's business; a stray control character shows as a space.
        const bool control = c.code < 0x20 || c.code == 0x7F;
        text.codes.push_back(control ? U' ' : c.code);
        text.offsets.push_back(static_cast<uint32_t>(at));
        text.malformed.push_back(c.valid ? 0 : 1);
        at += c.size;
    }
    text.offsets.push_back(static_cast<uint32_t>(utf8.size()));
}

/// Unicode's default-ignorable characters (joiners, variation selectors, bidi marks...): never
/// drawn, so never missing, and HarfBuzz removes them after they have done their work.
bool IsDefaultIgnorable(hb_codepoint_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 ||
           c == 0x17B5 || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3) ||
           (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool IsWeakScript(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED;
}

/// Characters [begin, end) shaped with one face; script is Common until a letter decides it.
struct Run {
    uint32_t begin = 0;
    uint32_t end = 0;
    int face = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
};

struct Itemised {
    std::vector<Run> runs;
    int uncovered = 0;  ///< characters no face of the chain has
};

/// Whether character `code` of script `script` joins `run` as it is.
bool StaysInRun(const FontLibrary& fonts, const Run& run, hb_codepoint_t code, hb_script_t script) {
    if (IsDefaultIgnorable(code)) return true;
    return IsWeakScript(script) && fonts.Face(run.face).GlyphFor(code) != 0;
}

void Itemise(const FontLibrary& fonts, FontStyle style, const DecodedText& text, Itemised& out) {
    out.runs.clear();
    out.uncovered = 0;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    const int primary = fonts.Chain(style).front();
    for (uint32_t i = 0; i < text.codes.size(); ++i) {
        const hb_codepoint_t code = text.codes[i];
        const hb_script_t script = hb_unicode_script(unicode, code);
        Run* run = out.runs.empty() ? nullptr : &out.runs.back();
        if (run && StaysInRun(fonts, *run, code, script)) {
            run->end = i + 1;
            continue;
        }
        int face = fonts.FaceCovering(style, code);
        if (face < 0) {
            // The primary face's notdef box stands in for it.
            face = primary;
            if (!IsDefaultIgnorable(code) && !text.malformed[i]) ++out.uncovered;
        }
        const bool sameScript = IsWeakScript(script) ||
                                (run && (run->script == HB_SCRIPT_COMMON || run->script == script));
        if (run && run->face == face && sameScript) {
            run->end = i + 1;
            if (!IsWeakScript(script)) run->script = script;
            continue;
        }
        out.runs.push_back({i, i + 1, face, IsWeakScript(script) ? HB_SCRIPT_COMMON : script});
    }
}

void TakeFaceMetrics(ShapedText& shaped, const FontFace& face, float& lineGap) {
    shaped.ascent = std::max(shaped.ascent, face.ascent);
    shaped.descent = std::max(shaped.descent, face.descent);
    lineGap = std::max(lineGap, face.lineGap);
}

void Scale(const ShapedText& em, float pixelSize, ShapedText& shaped) {
    // Assigned member by member, so `shaped` keeps its glyph buffer.
    shaped.glyphs.assign(em.glyphs.begin(), em.glyphs.end());
    shaped.width = em.width;
    shaped.ascent = em.ascent;
    shaped.descent = em.descent;
    shaped.lineHeight = em.lineHeight;
    shaped.missingGlyphs = em.missingGlyphs;
    for (ShapedGlyph& glyph : shaped.glyphs) {
        glyph.x *= pixelSize;
        glyph.y *= pixelSize;
        glyph.advance *= pixelSize;
    }
    shaped.width *= pixelSize;
    shaped.ascent *= pixelSize;
    shaped.descent *= pixelSize;
    shaped.lineHeight *= pixelSize;
}

/// Shapes one run into `shaped`, starting at pen position `pen` (em); returns the new pen.
float ShapeRun(hb_buffer_t* buffer, const FontLibrary& fonts, const DecodedText& text,
               const Run& run, float pen, ShapedText& shaped) {
    const auto count = static_cast<uint32_t>(text.codes.size());
    hb_buffer_clear_contents(buffer);
    // The whole text goes in as context, so shaping sees the neighbours of the run.
    hb_buffer_add_codepoints(buffer, text.codes.data(), static_cast<int>(count), run.begin,
                             static_cast<int>(run.end - run.begin));
    unsigned flags = HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES;
    if (run.begin == 0) flags |= HB_BUFFER_FLAG_BOT;
    if (run.end == count) flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
    hb_buffer_guess_segment_properties(buffer);
    const FontFace& face = fonts.Face(run.face);
    hb_shape(face.shaping, buffer, nullptr, 0);

    unsigned glyphCount = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &glyphCount);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &glyphCount);
    const float toEm = 1.0f / face.unitsPerEm;
    for (unsigned k = 0; k < glyphCount; ++k) {
        ShapedGlyph glyph;
        glyph.face = run.face;
        glyph.glyph = infos[k].codepoint;
        glyph.cluster = text.offsets[infos[k].cluster];
        glyph.x = pen + static_cast<float>(positions[k].x_offset) * toEm;
        glyph.y = static_cast<float>(positions[k].y_offset) * toEm;
        glyph.advance = static_cast<float>(positions[k].x_advance) * toEm;
        pen += glyph.advance;
        shaped.glyphs.push_back(glyph);
    }
    return pen;
}

int CountDrawable(const DecodedText& text) {
    return static_cast<int>(std::count_if(text.codes.begin(), text.codes.end(),
                                          [](hb_codepoint_t c) { return !IsDefaultIgnorable(c); }));
}

}  // namespace

/// What shaping one text needs besides HarfBuzz's buffer, kept between texts.
struct TextShaper::Scratch {
    DecodedText decoded;
    Itemised items;
};

size_t TextShaper::KeyHash::operator()(const KeyView& key) const {
    return std::hash<std::string_view>{}(key.text) * 31 + static_cast<size_t>(key.style);
}

TextShaper::TextShaper(const FontLibrary& fonts, size_t cacheCapacity, bool keepOnlyRepeated)
    : fonts_(fonts),
      capacity_(cacheCapacity),
      keepOnlyRepeated_(keepOnlyRepeated),
      buffer_(hb_buffer_create()),
      scratch_(std::make_unique<Scratch>()) {
    if (keepOnlyRepeated_) seen_.assign(kSeenSlots, 0);
    // Buckets for a full cache up front, so that filling it never rehashes.
    index_.reserve(capacity_);
}

TextShaper::~TextShaper() {
    hb_buffer_destroy(buffer_);
}

TextShaper& TextShaper::Shared() {
    static TextShaper shaper(FontLibrary::Shared(), kDefaultCacheCapacity, true);
    return shaper;
}

ShapedText TextShaper::Shape(std::string_view utf8, float pixelSize, FontStyle style) {
    assert(pixelSize > 0 && "text pixel size must be positive (an unset label size?)");
    ShapedText shaped;
    Shape(utf8, pixelSize, style, shaped);
    return shaped;
}

void TextShaper::Shape(std::string_view utf8, float pixelSize, FontStyle style, ShapedText& out) {
    assert(pixelSize > 0 && "text pixel size must be positive (an unset label size?)");
    std::lock_guard lock(mutex_);
    Scale(ShapeInEm(utf8, style), pixelSize, out);
}

ShapeCacheStats TextShaper::CacheStats() const {
    std::lock_guard lock(mutex_);
    ShapeCacheStats stats = stats_;
    stats.entries = recent_.size();
    return stats;
}

void TextShaper::ClearCache() {
    std::lock_guard lock(mutex_);
    index_.clear();
    recent_.clear();
    std::fill(seen_.begin(), seen_.end(), 0);
}

bool TextShaper::Admits(const KeyView& key) {
    if (!keepOnlyRepeated_) return true;
    // Never 0, which marks an empty slot.
    const size_t hash = KeyHash{}(key) | 1;
    size_t& slot = seen_[hash % seen_.size()];
    if (slot == hash) {
        slot = 0;
        return true;
    }
    slot = hash;
    return false;
}

/// The text at a size of one pixel, from the cache when it has it. Runs under the lock.
const ShapedText& TextShaper::ShapeInEm(std::string_view utf8, FontStyle style) {
    if (capacity_ == 0) {
        ++stats_.misses;
        RunHarfBuzz(utf8, style, uncached_);
        return uncached_;
    }
    if (auto found = index_.find(KeyView{style, utf8}); found != index_.end()) {
        ++stats_.hits;
        recent_.splice(recent_.begin(), recent_, found->second);
        return found->second->shaped;
    }
    ++stats_.misses;
    if (!Admits(KeyView{style, utf8})) {
        RunHarfBuzz(utf8, style, uncached_);
        return uncached_;
    }
    if (recent_.size() >= capacity_) {
        // The least recent entry is reused, buffers and all.
        index_.erase(KeyView{recent_.back().style, recent_.back().text});
        recent_.splice(recent_.begin(), recent_, std::prev(recent_.end()));
    } else {
        recent_.emplace_front();
    }
    CacheEntry& entry = recent_.front();
    entry.style = style;
    entry.text.assign(utf8);
    RunHarfBuzz(utf8, style, entry.shaped);
    // The key views the string inside the list node, which never moves.
    index_.emplace(KeyView{style, entry.text}, recent_.begin());
    return entry.shaped;
}

void TextShaper::RunHarfBuzz(std::string_view utf8, FontStyle style, ShapedText& shaped) {
    shaped.glyphs.clear();
    shaped.width = shaped.ascent = shaped.descent = shaped.lineHeight = 0;
    shaped.missingGlyphs = 0;
    DecodedText& text = scratch_->decoded;
    Decode(utf8, text);
    if (fonts_.Chain(style).empty()) {
        shaped.missingGlyphs = CountDrawable(text);
        return;
    }
    Itemised& items = scratch_->items;
    Itemise(fonts_, style, text, items);
    shaped.missingGlyphs = items.uncovered + static_cast<int>(std::count(text.malformed.begin(),
                                                                         text.malformed.end(), 1));
    float lineGap = 0;
    // The primary face sets the line even for an empty text, so labels keep their height.
    TakeFaceMetrics(shaped, fonts_.Face(fonts_.Chain(style).front()), lineGap);
    float pen = 0;
    for (const Run& run : items.runs) {
        pen = ShapeRun(buffer_, fonts_, text, run, pen, shaped);
        TakeFaceMetrics(shaped, fonts_.Face(run.face), lineGap);
    }
    shaped.width = pen;
    shaped.lineHeight = shaped.ascent + shaped.descent + lineGap;
}

}  // namespace engine
