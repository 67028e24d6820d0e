/*
 * Sends diagnostic, warning and error lines through one function that counts errors, echoes
 * warnings and errors to stderr and hands the text to the attached sinks. Diagnostic lines pass a
 * switch first; the other two levels go straight through. Flags, counters and sinks sit in one
 * process-wide state, and a capture object is itself a sink that sorts lines by level until it is
 * destroyed.
 */
#include "platform/engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    bool enabled = true;
    bool forced = false;
    bool echo = true;
    int errors = 0;
    // Reset leaves this running, so an id from before it does not match a later sink and a late
    // RemoveSink does nothing.
    int nextId = 1;
    std::vector<std::pair<int, LogSink>> sinks;
    // Recursive because Emit calls sinks with the lock held: a sink that logs or detaches itself
    // locks it again on the same thread.
    std::recursive_mutex mutex;
};

LogState& S() {
    static LogState state;
    return state;
}

void Emit(LogLevel level, std::string_view text) {
    LogState& s = S();
    std::lock_guard lock(s.mutex);
    if (level != LogLevel::Diagnostic) {
        if (level == LogLevel::Error) ++s.errors;
        if (s.echo) {
            std::fprintf(stderr, "%s: %.*s\n", level == LogLevel::Error ? "error" : "warning",
                         static_cast<int>(text.size()), text.data());
        }
    }
    // Copy: a sink may remove itself.
    auto sinks = s.sinks;
    // A sink removed by an earlier one in this loop still gets this line, and one added during the
    // loop misses it.
    for (auto& [id, sink] : sinks) sink(level, text);
}

}  // namespace

void Log::Write(std::string_view text) {
    if (!S().enabled && !S().forced) return;
    Emit(LogLevel::Diagnostic, text);
}
void Log::SetEnabled(bool enabled) {
    S().enabled = enabled;
}
bool Log::Enabled() {
    return S().enabled || S().forced;
}
void Log::ForceEnabled(bool force) {
    S().forced = force;
}

int Log::AddSink(LogSink sink) {
    std::lock_guard lock(S().mutex);
    const int id = S().nextId++;
    S().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(S().mutex);
    auto& v = S().sinks;
    v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}

void Log::Reset() {
    std::lock_guard lock(S().mutex);
    S().enabled = true;
    S().forced = false;
    S().sinks.clear();
}

void ErrorLog::Write(std::string_view text) {
    Emit(LogLevel::Error, text);
}
void ErrorLog::Warn(std::string_view text) {
    Emit(LogLevel::Warning, text);
}
int ErrorLog::Count() {
    return S().errors;
}
void ErrorLog::SetEchoToStderr(bool echo) {
    S().echo = echo;
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        auto& target = level == LogLevel::Diagnostic ? lines_
                       : level == LogLevel::Error    ? errors_
                                                     : warnings_;
        target.emplace_back(text);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

// Matches whole diagnostic lines: "ab" is not counted inside "abc".
int LogCapture::CountOf(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

void LogCapture::Clear() {
    lines_.clear();
    errors_.clear();
    warnings_.clear();
}

}  // namespace engine
