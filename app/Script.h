#pragma once
// Input scripts of headless runs: one command a line, `TIME COMMAND ARGS…`, TIME in seconds of
// real time since the start of the run. Blank lines and lines starting with '#' are ignored;
// names with spaces are written in double quotes. Commands act through the real input routing
// (the touch rig and the UI toolkit), never by calling game methods.
//
// Every line is checked before the first frame (ScriptRunner::Check): its syntax, its time (a
// finite number of seconds, 0 or more), its command and its arguments (their count, numbers,
// keywords, key names, pointer ids). Names of objects, buttons and scenes are looked up only when
// the line runs, since they may exist only by then (`click B1` after the menu has loaded).

#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

struct ScriptLine {
    int number = 0;                  ///< 1-based line in the file
    std::string text;                ///< the line as written (trimmed)
    double time = 0;                 ///< s of real time
    std::vector<std::string> words;  ///< command and arguments, quotes removed
    std::string error;               ///< why the line does not parse (ScriptRunner::Check)
};

/// Splits a line into words; double quotes group words with spaces. False on an unclosed quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words);

/// A script number: the whole text is a decimal number a double holds, finite ("nan", "inf",
/// "1e400" and "1x" are none). `out` is untouched on failure.
bool ParseScriptNumber(const std::string& text, double& out);

/// Reads a script; lines that do not parse keep their error for ScriptRunner::Check.
std::vector<ScriptLine> ParseScript(std::istream& in);

class ScriptRunner;

/// What a command may do: it runs at the start of a frame, before the frame's input stage.
struct ScriptContext {
    engine::Engine& engine;
    ScriptRunner& runner;
    const ScriptLine& line;
};

/// A command's handler: returns an error text (empty when it ran).
using ScriptHandler =
    std::function<std::string(ScriptContext&, const std::vector<std::string>& args)>;
/// A command's check of its arguments before the first frame, without the engine: returns an
/// error text (empty when they are well formed).
using ScriptCheck = std::function<std::string(const std::vector<std::string>& args)>;

class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<ScriptLine> lines);

    /// Adds (or replaces) a command with the check of its arguments. The runner knows key,
    /// pointer, scene and quit itself; the UI and the touch rig add theirs.
    void AddCommand(std::string name, ScriptHandler handler, ScriptCheck check);

    /// Checks every line (see the top of this file), whatever its time; the first error as
    /// "script line N: TEXT: what". Call it once every command is added, before the first frame.
    std::optional<std::string> Check() const;

    /// Runs the commands due at the start of the frame whose real time will be `frameTime`,
    /// in file order, and the follow-ups (a tap's release) that commands scheduled.
    void BeforeFrame(engine::Engine& engine, double frameTime);

    /// Schedules an action for the start of the next frame (a tap's release).
    void Later(std::function<void(engine::Engine&)> action);
    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }
    /// The first error, as "script line N: TEXT: what" (the text cut short when long); the run
    /// stops at the end of its frame.
    const std::optional<std::string>& Error() const { return error_; }
    /// Commands executed so far, for the --log echo: (line text).
    std::vector<std::string> TakeExecuted();

private:
    struct Command {
        ScriptHandler run;
        ScriptCheck check;
    };
    /// What is wrong with the line, empty when it may run.
    std::string CheckLine(const ScriptLine& line) const;

    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    std::map<std::string, Command> commands_;
    std::vector<std::function<void(engine::Engine&)>> later_, laterNext_;
    std::vector<std::string> executed_;
    std::optional<std::string> error_;
    bool quit_ = false;
};

}  // namespace app
