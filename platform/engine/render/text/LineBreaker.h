#pragma once
// Where a paragraph may break into lines, by the rules of its script and language.
//
// Line breaking is a library's job: Thai writes no spaces between words, so its breaks come
// from a dictionary ("สีม่วง" is one word, never "สีม่|วง"); Japanese keeps a phrase together
// ("お願いします", never "お願|いします") and never starts a line with closing punctuation or a
// small kana; spaced scripts break after spaces and hyphens, and never before "!" or "»".
// The layout asks this interface and never looks at the characters itself, so each platform
// plugs in the breaker it has: ICU's line break iterator on the desktop (IcuLineBreaker.cpp,
// the one file that includes ICU), the browser's segmenter in the web build.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class LineBreaker {
public:
    virtual ~LineBreaker() = default;

    /// Appends to `out` the byte offsets of `utf8` at which a new line may begin, rising,
    /// each at the start of a character, never 0 and never the text's length. `utf8` is one
    /// paragraph (no '\n'); `language` is a BCP 47 tag ("th", "ja", "zh-Hans"; empty: none in
    /// particular), which picks the rules where languages of one script differ. A break after
    /// a space comes after the space: the space ends the line before. Safe to call from any
    /// thread.
    virtual void FindBreaks(std::string_view utf8, std::string_view language,
                            std::vector<uint32_t>& out) = 0;
};

/// The platform's breaker, made on first use (ICU's on the desktop). A platform whose breaker
/// cannot start writes one error line and breaks after spaces only.
LineBreaker& SharedLineBreaker();

}  // namespace engine
