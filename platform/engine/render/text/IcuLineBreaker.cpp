// The desktop's line breaker: ICU's line break iterator (Unicode's line breaking algorithm with
// ICU's dictionaries for Thai, Lao, Khmer and Burmese, and its phrase breaking for Japanese).
// The only file of the engine that includes ICU.

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/text/LineBreaker.h"
#include "platform/engine/render/text/Utf8.h"

namespace engine {
namespace {

std::string_view PrimarySubtag(std::string_view tag) {
    return tag.substr(0, tag.find_first_of("-_"));
}

/// ICU's locale for a language tag. Japanese takes phrase breaking: UI text breaks between
/// phrases, the way Japanese is set in games and on the web, rather than between any two kana.
std::string IcuLocale(std::string_view tag) {
    if (PrimarySubtag(tag) == "ja") return "ja@lw=phrase";
    return std::string(tag);
}

bool IsHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) ||
           (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xD7B0 && c <= 0xD7FF);
}

/// The character that ends just before byte `offset` (which starts a character).
char32_t CharBefore(std::string_view text, uint32_t offset) {
    uint32_t start = offset - 1;
    while (start > 0 && (static_cast<uint8_t>(text[start]) & 0xC0) == 0x80) --start;
    return DecodeUtf8(text, start).code;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

/// Breaks after spaces only: what a platform without a working breaker still does right for
/// the spaced scripts.
void SpaceBreaks(std::string_view text, std::vector<uint32_t>& out) {
    for (size_t at = 0; at < text.size();) {
        const Utf8Char c = DecodeUtf8(text, at);
        at += c.size;
        if (IsSpace(c.code) && at < text.size() && !IsSpace(DecodeUtf8(text, at).code)) {
            out.push_back(static_cast<uint32_t>(at));
        }
    }
}

class IcuLineBreaker final : public LineBreaker {
public:
    void FindBreaks(std::string_view utf8, std::string_view language,
                    std::vector<uint32_t>& out) override {
        if (utf8.empty()) return;
        std::lock_guard lock(mutex_);
        icu::BreakIterator* breaks = IteratorFor(language);
        if (!breaks) {
            SpaceBreaks(utf8, out);
            return;
        }
        UErrorCode status = U_ZERO_ERROR;
        UText text = UTEXT_INITIALIZER;
        // Over the UTF-8 bytes themselves: ICU's positions are then byte offsets.
        utext_openUTF8(&text, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
        breaks->setText(&text, status);
        if (U_FAILURE(status)) {
            utext_close(&text);
            SpaceBreaks(utf8, out);
            return;
        }
        const size_t first = out.size();
        const auto end = static_cast<int32_t>(utf8.size());
        for (int32_t at = breaks->next(); at != icu::BreakIterator::DONE && at < end;
             at = breaks->next()) {
            if (at > 0) out.push_back(static_cast<uint32_t>(at));
        }
        // ICU would break between any two Hangul syllables; Korean interface text breaks
        // between its spaced words (CSS's keep-all), so a word never splits.
        if (PrimarySubtag(language) == "ko") {
            const auto inWord = [&](uint32_t at) {
                return IsHangul(CharBefore(utf8, at)) && IsHangul(DecodeUtf8(utf8, at).code);
            };
            out.erase(
                std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), inWord),
                out.end());
        }
        utext_close(&text);
    }

private:
    /// The iterator for a language, made on first use; null when ICU cannot make one.
    icu::BreakIterator* IteratorFor(std::string_view language) {
        const std::string key(language);
        if (auto found = iterators_.find(key); found != iterators_.end()) {
            return found->second.get();
        }
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createLineInstance(
            icu::Locale::createCanonical(IcuLocale(language).c_str()), status));
        if (U_FAILURE(status)) {
            made.reset();
            if (!warned_) {
                warned_ = true;
                ErrorLog::Write(std::string("text: ICU cannot break lines (") +
                                u_errorName(status) +
                                "); lines break after spaces only. Is ICU's data installed?");
            }
        }
        return iterators_.emplace(key, std::move(made)).first->second.get();
    }

    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<icu::BreakIterator>> iterators_;
    bool warned_ = false;
};

}  // namespace

LineBreaker& SharedLineBreaker() {
    static IcuLineBreaker breaker;
    return breaker;
}

}  // namespace engine
