#pragma once
// Diagnostic lines of the shot that end in a value (a tag, a time). The line is built only while
// the log is on: the start-up component switches it off, and a shot then touches no heap for
// its lines.

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "platform/engine/core/Log.h"

namespace game {

/// Writes `text` followed by `tail` ("Start Hit Ray Hit " + the tag).
inline void WriteLine(std::string_view text, std::string_view tail) {
    if (!engine::Log::Enabled()) return;
    std::string line;
    line.reserve(text.size() + tail.size());
    line.append(text).append(tail);
    engine::Log::Write(line);
}

/// Writes `text` followed by `value` as a decimal number in its shortest form (1, 0.5).
inline void WriteLine(std::string_view text, float value) {
    if (!engine::Log::Enabled()) return;
    engine::Log::Write(fmt::format("{}{}", text, value));
}

}  // namespace game
