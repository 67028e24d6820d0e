#include "platform/engine/render/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <array>
#include <cassert>
#include <filesystem>
#include <set>

#include "platform/engine/core/Log.h"

namespace engine {
namespace {

struct FontCandidate {
    std::string_view family;
    std::string_view file;
};

/// What one font of a chain is for, and the files that can do it, best first.
struct FontRole {
    std::string_view covers;
    std::vector<FontCandidate> candidates;
};

// Where Debian's font packages put their files, for when fontconfig does not know a file. Debian
// keeps the plain DroidSansFallback.ttf out of fontconfig's folders on purpose (its family name
// clashes with DroidSansFallbackFull.ttf), but only the plain one has Hangul.
constexpr std::array<std::string_view, 8> kFontFolders = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/truetype/tlwg",
    "/usr/share/fonts-droid-fallback/truetype",
    "/usr/share/fonts-droid/truetype",
    "/usr/share/fonts/truetype/droid",
    "/usr/share/fonts/truetype",
    "/usr/share/fonts",
    "/usr/local/share/fonts",
};

// Thai comes before the CJK font so that Thai text keeps the Thai font's Latin digits and
// punctuation; Loma is the Thai sans serif fontconfig itself prefers, and pairs with DejaVu Sans.
const std::vector<FontRole>& DefaultRoles(FontStyle style) {
    static const std::vector<FontRole> regular = {
        {"Latin, Greek and Cyrillic", {{"DejaVu Sans", "DejaVuSans.ttf"}}},
        {"Thai", {{"Loma", "Loma.ttf"}, {"Garuda", "Garuda.ttf"}, {"Norasi", "Norasi.ttf"}}},
        {"Chinese, Japanese and Korean",
         {{"Droid Sans Fallback", "DroidSansFallback.ttf"},
          {"Droid Sans Fallback", "DroidSansFallbackFull.ttf"}}},
    };
    // Droid Sans Fallback has no bold face; bold CJK titles use the regular one.
    static const std::vector<FontRole> bold = {
        {"bold Latin, Greek and Cyrillic", {{"DejaVu Sans", "DejaVuSans-Bold.ttf"}}},
        {"bold Thai",
         {{"Loma", "Loma-Bold.ttf"}, {"Garuda", "Garuda-Bold.ttf"}, {"Norasi", "Norasi-Bold.ttf"}}},
        regular[2],
    };
    return style == FontStyle::Bold ? bold : regular;
}

std::string FindWithFontconfig(std::string_view family, std::string_view fileName) {
    if (!FcInit()) return {};
    FcPattern* pattern = FcPatternCreate();
    const std::string familyText(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyText.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    std::string found;
    for (int i = 0; fonts && i < fonts->nfont && found.empty(); ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        const std::filesystem::path path(reinterpret_cast<const char*>(file));
        if (path.filename() == fileName) found = path.string();
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

std::string FindInFolders(std::string_view fileName) {
    std::error_code error;
    for (std::string_view folder : kFontFolders) {
        const std::filesystem::path path = std::filesystem::path(folder) / fileName;
        if (std::filesystem::is_regular_file(path, error)) return path.string();
    }
    return {};
}

std::string CandidateList(const FontRole& role) {
    std::string list;
    for (const FontCandidate& candidate : role.candidates) {
        list += fmt::format("{}'{}'", list.empty() ? "" : ", ", candidate.file);
    }
    return list;
}

/// The best file of a role that exists, warning once per role file that is missing.
std::string ResolveRole(const FontRole& role, std::set<std::string_view>& warned) {
    for (size_t i = 0; i < role.candidates.size(); ++i) {
        const FontCandidate& candidate = role.candidates[i];
        std::string path = FontLibrary::Find(candidate.family, candidate.file);
        if (path.empty()) continue;
        if (i > 0 && warned.insert(role.candidates[0].file).second) {
            ErrorLog::Warn(fmt::format("text: font '{}' not found; {} text uses '{}' instead",
                                       role.candidates[0].file, role.covers, path));
        }
        return path;
    }
    if (warned.insert(role.candidates[0].file).second) {
        ErrorLog::Warn(fmt::format(
            "text: no font for {} found (looked for {} through fontconfig and in the standard "
            "font folders); that text falls back to the other fonts",
            role.covers, CandidateList(role)));
    }
    return {};
}

FontFiles DefaultFiles() {
    FontFiles files;
    std::set<std::string_view> warned;
    for (const FontRole& role : DefaultRoles(FontStyle::Regular)) {
        if (std::string path = ResolveRole(role, warned); !path.empty())
            files.regular.push_back(path);
    }
    for (const FontRole& role : DefaultRoles(FontStyle::Bold)) {
        if (std::string path = ResolveRole(role, warned); !path.empty()) files.bold.push_back(path);
    }
    return files;
}

/// Opens the HarfBuzz side of a font file; empty with `error` set when it is not a font.
hb_font_t* OpenShapingFont(const std::string& path, std::string& error) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) {
        error = "the file cannot be read";
        return nullptr;
    }
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    if (hb_face_get_glyph_count(face) == 0) {
        hb_face_destroy(face);
        error = "it is not a font file HarfBuzz can read";
        return nullptr;
    }
    hb_font_t* font = hb_font_create(face);
    hb_face_destroy(face);
    hb_ot_font_set_funcs(font);
    // Font units in, font units out: positions stay exact and scale linearly to any size.
    const int upem = static_cast<int>(hb_face_get_upem(hb_font_get_face(font)));
    hb_font_set_scale(font, upem, upem);
    return font;
}

FT_Face OpenRasterFace(FT_Library library, const std::string& path, std::string& error) {
    FT_Face face = nullptr;
    if (const FT_Error code = FT_New_Face(library, path.c_str(), 0, &face)) {
        error = fmt::format("FreeType cannot open it (error {})", code);
        return nullptr;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        error = "it has no Unicode character map";
        return nullptr;
    }
    return face;
}

}  // namespace

uint32_t FontFace::GlyphFor(char32_t c) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(shaping, c, &glyph) ? glyph : 0;
}

FontLibrary::FontLibrary() : FontLibrary(DefaultFiles()) {}

FontLibrary::FontLibrary(const FontFiles& files) {
    if (FT_Init_FreeType(&freetype_) != 0) {
        ErrorLog::Write("text: FreeType failed to start; no text will be drawn");
        freetype_ = nullptr;
        return;
    }
    regular_ = LoadChain(files.regular);
    bold_ = LoadChain(files.bold);
    // Each file that failed has had its warning; a style left with no face borrows the other's.
    if (bold_.empty()) bold_ = regular_;
    if (regular_.empty()) regular_ = bold_;
    if (regular_.empty()) ErrorLog::Write("text: no font loaded; no text can be drawn");
}

FontLibrary::~FontLibrary() {
    for (FontFace& face : faces_) {
        hb_font_destroy(face.shaping);
        FT_Done_Face(face.raster);
    }
    if (freetype_) FT_Done_FreeType(freetype_);
}

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

std::string FontLibrary::Find(std::string_view family, std::string_view fileName) {
    std::string path = FindWithFontconfig(family, fileName);
    return path.empty() ? FindInFolders(fileName) : path;
}

const FontFace& FontLibrary::Face(int index) const {
    assert(index >= 0 && index < FaceCount() && "face index from another FontLibrary?");
    return faces_[static_cast<size_t>(index)];
}

const std::vector<int>& FontLibrary::Chain(FontStyle style) const {
    return style == FontStyle::Bold ? bold_ : regular_;
}

int FontLibrary::FaceCovering(FontStyle style, char32_t c) const {
    for (int index : Chain(style)) {
        if (faces_[static_cast<size_t>(index)].GlyphFor(c) != 0) return index;
    }
    return -1;
}

std::vector<int> FontLibrary::LoadChain(const std::vector<std::string>& files) {
    std::vector<int> chain;
    for (const std::string& path : files) {
        const int index = LoadFace(path);
        if (index >= 0) chain.push_back(index);
    }
    return chain;
}

/// Index of the face loaded from `path` (sharing it when another chain loaded it), or -1.
int FontLibrary::LoadFace(const std::string& path) {
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i].path == path) return static_cast<int>(i);
    }
    std::string error;
    hb_font_t* shaping = OpenShapingFont(path, error);
    FT_Face raster = shaping ? OpenRasterFace(freetype_, path, error) : nullptr;
    if (!raster) {
        hb_font_destroy(shaping);
        ErrorLog::Warn(fmt::format("text: cannot load font file '{}': {}; using the other fonts",
                                   path, error));
        return -1;
    }
    FontFace face;
    face.path = path;
    face.shaping = shaping;
    face.raster = raster;
    face.unitsPerEm = static_cast<float>(hb_face_get_upem(hb_font_get_face(shaping)));
    hb_font_extents_t extents{};
    hb_font_get_h_extents(shaping, &extents);
    face.ascent = static_cast<float>(extents.ascender) / face.unitsPerEm;
    face.descent = static_cast<float>(-extents.descender) / face.unitsPerEm;
    face.lineGap = static_cast<float>(extents.line_gap) / face.unitsPerEm;
    faces_.push_back(std::move(face));
    return static_cast<int>(faces_.size()) - 1;
}

}  // namespace engine
