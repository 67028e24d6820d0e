#pragma once
// How outside text and JSON values appear in output and error lines: JSON lines never fail on
// bytes that are not UTF-8 (they print as U+FFFD), and an error line quotes at most a short
// excerpt of the input that caused it, however long that input is.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Bytes of outside text an error line quotes before it cuts the rest.
inline constexpr size_t kExcerptBytes = 60;

/// `text` when it is short, else its first `maxBytes` bytes (never splitting a UTF-8 sequence)
/// followed by "..." and the full length.
std::string Excerpt(std::string_view text, size_t maxBytes = kExcerptBytes);

/// One line of JSON; invalid UTF-8 in strings is replaced, never thrown on.
std::string DumpJson(const nlohmann::json& value);
std::string DumpJson(const nlohmann::ordered_json& value);

/// A JSON value as an error line names it: scalars as written (strings excerpted), arrays and
/// objects by their kind and size, so a huge or deep value never floods the line.
std::string DescribeJson(const nlohmann::json& value);

}  // namespace engine
