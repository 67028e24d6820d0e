/*
 * Turns a text script into timed commands and runs them as the frame clock reaches them.
 * ParseScript reads the stream, keeps any parse error inside its line and sorts by time; a
 * ScriptRunner built from that list walks it with one forward index, advanced by BeforeFrame.
 * Handlers receive the words after the command name and report failure as a non-empty string,
 * which ends the walk. Work that must wait a frame goes through Later.
 */
#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/input/InputSystem.h"

namespace app {

namespace {

// Carriage return counts as blank, since getline leaves one at the end of each line of a CRLF
// script.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Accepts the text only if strtod consumes all of it, so "1.5" passes and "1.5s" does not;
// infinities, NaN and overflow such as "1e999" are refused too. `out` is written even when the
// result is false.
bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

std::string KeyCommand(ScriptContext& c, const std::vector<std::string>& a) {
    if (a.size() != 2) return "expected key NAME down|up|tap";
    const engine::KeyCode key = engine::InputSystem::KeyFromName(a[0]);
    if (key == engine::kNoKey) return "unknown key \"" + a[0] + "\"";
    auto& input = c.engine.Service<engine::InputSystem>();
    if (a[1] == "down") {
        input.InjectKey(key, true);
    } else if (a[1] == "up") {
        input.InjectKey(key, false);
    } else if (a[1] == "tap") {
        input.InjectKey(key, true);
        // The lambda outlives this handler, so it captures the key by value and takes the engine
        // from its caller.
        c.runner.Later(
            [key](engine::Engine& e) { e.Service<engine::InputSystem>().InjectKey(key, false); });
    } else {
        return "expected down, up or tap after the key name";
    }
    return {};
}

std::string PointerCommand(ScriptContext& c, const std::vector<std::string>& a) {
    if (a.size() != 4) return "expected pointer ID down|move|up X Y";
    double id = 0, x = 0, y = 0;
    if (!ParseNumber(a[0], id) || id != std::floor(id)) return "expected a whole pointer id";
    if (!ParseNumber(a[2], x) || !ParseNumber(a[3], y)) return "expected screen fractions X Y";
    engine::PointerPhase phase;
    if (a[1] == "down") {
        phase = engine::PointerPhase::Down;
    } else if (a[1] == "move") {
        phase = engine::PointerPhase::Move;
    } else if (a[1] == "up") {
        phase = engine::PointerPhase::Up;
    } else {
        return "expected down, move or up after the pointer id";
    }
    auto& input = c.engine.Service<engine::InputSystem>();
    const engine::Vec2 size = input.ScreenSize();
    // The fractions are scaled by the input system's current screen size: 0.5 0.25 on a 1280 by
    // 720 screen becomes the point 640, 180.
    input.InjectPointer(static_cast<int>(id), phase, static_cast<float>(x) * size.x,
                        static_cast<float>(y) * size.y);
    return {};
}

std::string SceneCommand(ScriptContext& c, const std::vector<std::string>& a) {
    if (a.size() != 1) return "expected scene NAME";
    // Checked before loading, so a misspelt name becomes a script error and the current scene is
    // left alone.
    if (c.engine.GetProject().SceneNumber(a[0]) < 0) return "unknown scene \"" + a[0] + "\"";
    c.engine.LoadScene(a[0]);
    return {};
}

}  // namespace

bool SplitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::string word;
    bool inQuotes = false, hasWord = false;
    for (char ch : line) {
        if (ch == '"') {
            inQuotes = !inQuotes;
            // Marks a word even if nothing stands between the quotes, so "" yields an empty
            // argument. Quotes may also open inside a word: a"b c"d gives the single word ab cd.
            hasWord = true;
        } else if ((ch == ' ' || ch == '\t') && !inQuotes) {
            if (hasWord) words.push_back(word);
            word.clear();
            hasWord = false;
        } else {
            word += ch;
            hasWord = true;
        }
    }
    if (inQuotes) return false;
    if (hasWord) words.push_back(word);
    return true;
}

std::vector<ScriptLine> ParseScript(std::istream& in) {
    std::vector<ScriptLine> lines;
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const std::string text = Trim(raw);
        if (text.empty() || text[0] == '#') continue;
        ScriptLine line;
        line.number = number;
        line.text = text;
        std::vector<std::string> words;
        if (!SplitWords(text, words)) {
            // The time is still 0 here and in the next case, so such a line sorts to the start and
            // stops the run in its first frame.
            line.error = "unclosed double quote";
        } else if (words.size() < 2) {
            line.error = "expected TIME COMMAND ARGS";
        } else if (!ParseNumber(words[0], line.time) || line.time < 0) {
            line.error = "expected a time in seconds, got \"" + words[0] + "\"";
        } else {
            line.words.assign(words.begin() + 1, words.end());
        }
        lines.push_back(std::move(line));
    }
    // A line whose time does not parse fails at the start of the run; the rest keep file order
    // among equal times.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.time < b.time; });
    return lines;
}

ScriptRunner::ScriptRunner(std::vector<ScriptLine> lines) : lines_(std::move(lines)) {
    AddCommand("key", KeyCommand);
    AddCommand("pointer", PointerCommand);
    AddCommand("scene", SceneCommand);
    AddCommand("quit", [](ScriptContext& c, const std::vector<std::string>& a) -> std::string {
        if (!a.empty()) return "expected quit with no arguments";
        c.runner.Quit();
        return {};
    });
}

// A later registration under the same name wins, built-in commands included.
void ScriptRunner::AddCommand(std::string name, ScriptHandler handler) {
    commands_[std::move(name)] = std::move(handler);
}

void ScriptRunner::Later(std::function<void(engine::Engine&)> action) {
    laterNext_.push_back(std::move(action));
}

// Swapping empties the log, so each call returns only the lines added since the previous one.
std::vector<std::string> ScriptRunner::TakeExecuted() {
    std::vector<std::string> out;
    out.swap(executed_);
    return out;
}

void ScriptRunner::BeforeFrame(engine::Engine& engine, double frameTime) {
    // Follow-ups scheduled last frame come first: a tap's release is one frame after its press.
    later_.swap(laterNext_);
    // An action that calls Later itself appends to this list, not to the one being walked, and so
    // waits one more frame.
    laterNext_.clear();
    for (auto& action : later_) action(engine);
    later_.clear();
    // The small tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to just
    // under 1, and a line at time 1 would otherwise slip a frame.
    while (!error_ && !quit_ && next_ < lines_.size() && lines_[next_].time <= frameTime + 1e-9) {
        const ScriptLine& line = lines_[next_++];
        auto fail = [&](const std::string& what) {
            error_ = "script line " + std::to_string(line.number) + ": " + line.text + ": " + what;
        };
        if (!line.error.empty()) {
            fail(line.error);
            break;
        }
        // ParseScript leaves at least the command name in `words` whenever `error` is empty, so
        // index 0 exists.
        auto it = commands_.find(line.words[0]);
        if (it == commands_.end()) {
            fail("unknown command \"" + line.words[0] + "\"");
            break;
        }
        // Logged before the handler runs, so a command that then fails is still listed, while an
        // unknown one is not.
        executed_.push_back(line.text);
        ScriptContext context{engine, *this, line};
        const std::vector<std::string> args(line.words.begin() + 1, line.words.end());
        if (std::string error = it->second(context, args); !error.empty()) fail(error);
    }
}

}  // namespace app
