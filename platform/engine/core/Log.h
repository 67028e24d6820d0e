#pragma once
// Two logs. The diagnostic log carries the game's fixed texts and can be switched off (the
// start-up component does); the error log carries engine errors and warnings and never is.
// Sinks receive every line that is written while they are attached; tests attach one to capture.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Diagnostic, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
public:
    /// Writes a diagnostic line (dropped while the log is switched off).
    static void Write(std::string_view text);
    static void SetEnabled(bool enabled);
    static bool Enabled();
    /// Keeps diagnostic lines flowing to sinks even after the game switches the log off
    /// (a headless run with --log asks for that).
    static void ForceEnabled(bool force);

    /// Attaches a sink; returns its id for RemoveSink.
    static int AddSink(LogSink sink);
    static void RemoveSink(int id);
    /// Restores the defaults: enabled, not forced, no sinks but stderr for errors.
    static void Reset();
};

class ErrorLog {
public:
    static void Write(std::string_view text);
    static void Warn(std::string_view text);
    /// Errors written since start or the last Reset (tests assert on it).
    static int Count();
    /// Whether error and warning lines are echoed to stderr (on by default).
    static void SetEchoToStderr(bool echo);
};

/// Captures both logs while alive (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    const std::vector<std::string>& Errors() const { return errors_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }
    int CountOf(std::string_view line) const;
    bool Contains(std::string_view line) const { return CountOf(line) > 0; }
    void Clear();

private:
    int id_;
    std::vector<std::string> lines_, errors_, warnings_;
};

}  // namespace engine
