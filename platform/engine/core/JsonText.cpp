/*
 * Turns outside text and JSON values into short, printable strings. DescribeJson passes strings
 * through Excerpt before DumpJson, and names arrays and objects by size without dumping them.
 */
#include "platform/engine/core/JsonText.h"

#include <fmt/format.h>

namespace engine {

std::string Excerpt(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[cut] is the first byte dropped. For "abcdé" (6 bytes) and maxBytes 5 it is the second
    // byte of "é", so cut falls to 4 and the result is "abcd... (6 bytes)".
    size_t cut = maxBytes;
    // Back off continuation bytes (10xxxxxx) so the cut never splits a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return fmt::format("{}... ({} bytes)", text.substr(0, cut), text.size());
}

std::string DumpJson(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string DumpJson(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string DescribeJson(const nlohmann::json& value) {
    if (value.is_array()) {
        return value.empty() ? "an empty array"
                             : fmt::format("an array of {} values", value.size());
    }
    if (value.is_object()) {
        return value.empty() ? "an empty object"
                             : fmt::format("an object of {} keys", value.size());
    }
    if (value.is_string())
        return DumpJson(nlohmann::json(Excerpt(value.get_ref<const std::string&>())));
    return DumpJson(value);
}

}  // namespace engine
