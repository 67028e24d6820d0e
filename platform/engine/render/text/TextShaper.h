#pragma once
// Turning a UTF-8 string into positioned glyphs.
//
// The text is split into runs by the font that covers each character: a character goes to the
// first face of the style's chain that has it, and spaces, punctuation, digits and combining
// marks (Unicode's "common" and "inherited" scripts) stay in the current run when its face has
// them. A run also ends where the script changes. Each run is shaped by HarfBuzz with its script
// and direction guessed from its characters, so Thai marks stack, Latin kerns, and so on.
// Runs are laid out one after another, left to right (no bidirectional reordering).
//
// Shaping works in font units and scales linearly, so results are cached by (text, style) and
// serve every size: a label is re-shaped only when its text or style changes. The interface's
// shaper keeps only texts shaped more than once: a counter's passing numbers are shaped once
// each and would otherwise push the interface's own texts out. A text that is not kept is
// shaped in buffers the shaper keeps, so shaping into a kept ShapedText allocates nothing.

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/render/text/FontLibrary.h"

struct hb_buffer_t;

namespace engine {

/// One glyph of a shaped text.
struct ShapedGlyph {
    int face = 0;          ///< index of its face in the FontLibrary
    uint32_t glyph = 0;    ///< glyph id in that face (0 is the face's notdef box)
    uint32_t cluster = 0;  ///< byte offset in the text of the first character the glyph shows
    float x = 0;           ///< pixels right of the text's start
    float y = 0;           ///< pixels above the baseline (y up)
    float advance = 0;     ///< pixels the pen moves after this glyph
};

/// A shaped single line of text.
struct ShapedText {
    std::vector<ShapedGlyph> glyphs;  ///< left to right; clusters rise along each run
    float width = 0;                  ///< total advance, pixels
    float ascent = 0;                 ///< pixels above the baseline: the largest of the faces used
    float descent = 0;     ///< pixels below the baseline, positive: the largest of the faces used
    float lineHeight = 0;  ///< baseline-to-baseline distance for this text, pixels
    /// Characters no face covers (drawn as the primary face's notdef) plus malformed UTF-8
    /// sequences (drawn as U+FFFD). Zero for every text the game ships.
    int missingGlyphs = 0;
};

/// Cache counters, for tests and the debug overlay.
struct ShapeCacheStats {
    size_t entries = 0;  ///< texts held
    size_t hits = 0;     ///< Shape calls served from the cache
    size_t misses = 0;   ///< Shape calls that ran HarfBuzz
};

class TextShaper {
public:
    /// Texts held by default: every label of a few screens in a couple of languages.
    static constexpr size_t kDefaultCacheCapacity = 1024;

    /// Shapes with `fonts`, which must outlive the shaper. Holds at most `cacheCapacity` texts,
    /// dropping the least recently used; 0 turns caching off.
    /// With `keepOnlyRepeated`, a text enters the cache on its second shaping, not its first.
    explicit TextShaper(const FontLibrary& fonts, size_t cacheCapacity = kDefaultCacheCapacity,
                        bool keepOnlyRepeated = false);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    /// The shaper of the game's interface, on FontLibrary::Shared().
    static TextShaper& Shared();

    /// Shapes one line of `utf8` at `pixelSize` (the em size, pixels, > 0). Line breaks and
    /// other control characters show as spaces; LayoutText handles lines. Safe to call from
    /// any thread.
    ShapedText Shape(std::string_view utf8, float pixelSize, FontStyle style);
    /// The same into `out`, whose buffers are reused: allocates nothing once they are large
    /// enough and the text is cached or not kept.
    void Shape(std::string_view utf8, float pixelSize, FontStyle style, ShapedText& out);

    /// The library whose face indices the glyphs carry.
    const FontLibrary& Fonts() const { return fonts_; }
    /// Counters since construction, and the number of texts held now.
    ShapeCacheStats CacheStats() const;
    /// Forgets every cached text (the counters stay).
    void ClearCache();

private:
    struct CacheEntry {
        FontStyle style;
        std::string text;
        ShapedText shaped;  ///< at a size of 1 pixel, so positions are in em
    };
    struct KeyView {
        FontStyle style;
        std::string_view text;
        bool operator==(const KeyView&) const = default;
    };
    struct KeyHash {
        size_t operator()(const KeyView& key) const;
    };

    struct Scratch;

    const ShapedText& ShapeInEm(std::string_view utf8, FontStyle style);
    void RunHarfBuzz(std::string_view utf8, FontStyle style, ShapedText& out);
    /// Whether a missed text goes into the cache (notes it as seen when it does not).
    bool Admits(const KeyView& key);

    const FontLibrary& fonts_;
    size_t capacity_;
    mutable std::mutex mutex_;
    bool keepOnlyRepeated_ = false;
    hb_buffer_t* buffer_ = nullptr;
    std::unique_ptr<Scratch> scratch_;
    /// Hashes of texts shaped once and not kept, by slot (0: none); a collision forgets one.
    std::vector<size_t> seen_;
    std::list<CacheEntry> recent_;  ///< most recently used first
    std::unordered_map<KeyView, std::list<CacheEntry>::iterator, KeyHash> index_;
    ShapedText uncached_;
    ShapeCacheStats stats_;
};

}  // namespace engine
