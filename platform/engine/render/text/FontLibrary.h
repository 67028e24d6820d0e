#pragma once
// The fonts of the interface texts: one fallback chain per style, loaded once.
//
// The default chains are found at run time through fontconfig by family and file name (then in
// the standard Debian font folders): DejaVu Sans for Latin, Greek and Cyrillic, Loma for Thai,
// Droid Sans Fallback for Chinese, Japanese and Korean, and their bold faces for titles. A font
// that cannot be found or loaded is one warning in the error log; the chain goes on without it.
//
// A library never changes after construction, so shaping may read it from any thread. The
// FreeType faces are for rasterising, which belongs to the thread that owns the glyph atlas.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct hb_font_t;
struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace engine {

/// Which faces a text uses: Regular for body text, Bold for titles.
enum class FontStyle { Regular, Bold };

/// One loaded font file. Owned by its FontLibrary; valid while the library lives.
struct FontFace {
    std::string path;               ///< the file it was loaded from
    hb_font_t* shaping = nullptr;   ///< HarfBuzz font, scaled to font units (unitsPerEm)
    FT_FaceRec_* raster = nullptr;  ///< FreeType face, for rasterising (one thread at a time)
    float unitsPerEm = 0;           ///< font units per em
    float ascent = 0;               ///< height above the baseline, em
    float descent = 0;              ///< depth below the baseline, positive, em
    float lineGap = 0;              ///< extra space between lines, em

    /// The glyph the font's character map gives `c`, or 0 when the font does not cover it.
    uint32_t GlyphFor(char32_t c) const;
};

/// Font files per style, in preference order: the first is the style's primary font.
struct FontFiles {
    std::vector<std::string> regular;
    std::vector<std::string> bold;
};

class FontLibrary {
public:
    /// Finds and loads the default chains (see the top of this file). Warns once per font file
    /// it cannot find; never fails.
    FontLibrary();
    /// Loads exactly these files (tests, or a game that ships its own fonts). Each file that
    /// cannot be loaded is one warning naming it, and is left out of its chain.
    explicit FontLibrary(const FontFiles& files);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The library of the game's interface, built with the default chains on first use.
    static FontLibrary& Shared();

    /// Path of the font file called `fileName` (no folder) of `family`: asked of fontconfig
    /// first, then looked for in the standard font folders. Empty when neither has it.
    static std::string Find(std::string_view family, std::string_view fileName);

    /// Number of loaded faces; face indices run from 0 to FaceCount() - 1.
    int FaceCount() const { return static_cast<int>(faces_.size()); }
    /// A loaded face. `index` must come from this library (asserted).
    const FontFace& Face(int index) const;
    /// Face indices of a style's chain, primary first. A style none of whose own files loaded
    /// uses the other style's chain. Empty only when no font loaded at all (an error).
    const std::vector<int>& Chain(FontStyle style) const;
    /// The first face of the style's chain that covers `c`, or -1 when none does.
    int FaceCovering(FontStyle style, char32_t c) const;

private:
    std::vector<int> LoadChain(const std::vector<std::string>& files);
    int LoadFace(const std::string& path);

    FT_LibraryRec_* freetype_ = nullptr;
    std::vector<FontFace> faces_;
    std::vector<int> regular_, bold_;
};

}  // namespace engine
