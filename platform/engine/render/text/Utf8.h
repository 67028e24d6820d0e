#pragma once
// Decoding UTF-8 one character at a time, for the text code: shaping, line breaking.

#include <cstdint>
#include <string_view>

namespace engine {

/// One decoded character.
struct Utf8Char {
    char32_t code = 0;   ///< the character, or U+FFFD for a malformed sequence
    uint32_t size = 0;   ///< bytes it took (at least 1, so decoding always advances)
    bool valid = false;  ///< false for a malformed, overlong or surrogate sequence
};

/// Decodes the character starting at byte `offset` of `text`; `offset` must lie inside `text`.
/// A malformed sequence decodes as one U+FFFD per maximal bad prefix (Unicode's recommended
/// practice): a truncated character is one replacement, a stray byte is one.
inline Utf8Char DecodeUtf8(std::string_view text, size_t offset) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[offset + i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return {lead, 1, true};
    uint32_t size = 0;
    char32_t code = 0;
    // The second byte's range also rules out overlong forms, surrogates and values past
    // U+10FFFF.
    uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3, code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4, code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {0xFFFD, 1, false};
    }
    for (uint32_t i = 1; i < size; ++i) {
        if (offset + i >= text.size() || byte(i) < low || byte(i) > high) return {0xFFFD, i, false};
        code = (code << 6) | (byte(i) & 0x3F);
        low = 0x80, high = 0xBF;
    }
    return {code, size, true};
}

}  // namespace engine
