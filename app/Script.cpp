/*
 * Reads a text of timed commands into ScriptLines sorted by time and runs them frame by frame.
 * ParseScript keeps a bad line's error in the line itself, and CheckLine is the gate that both
 * Check and BeforeFrame put lines through. The built-in commands use the same argument parser or
 * test in check and handler, so the two agree. BeforeFrame walks lines_ with next_, and Later
 * hands work to the following call through a pair of queues. Commands must be added before Check,
 * or their lines count as unknown.
 */
#include "app/Script.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/ReplayRecorder.h"
#include "app/UiCommands.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/JsonText.h"
#include "platform/engine/input/InputSystem.h"

namespace app {

namespace {

// Strips '\r' too, since getline can leave it at the end of lines in a file with CRLF endings.
// Text of nothing but blanks gives an empty string.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Which finger pointer ids a script may use: -1 (the mouse) up to just below the ids the
// script's own commands press with (click's 100, the rig buttons' from 200).
constexpr int kFirstScriptPointer = -1;
constexpr int kLastScriptPointer = kScriptUiPointer - 1;

std::string Quoted(const std::string& text) {
    return "\"" + engine::Excerpt(text) + "\"";
}

std::string LineError(const ScriptLine& line, const std::string& what) {
    return fmt::format("script line {}: {}: {}", line.number, engine::Excerpt(line.text), what);
}

struct KeyArgs {
    engine::KeyCode key = engine::kNoKey;
    std::string action;
};

std::string ParseKey(const std::vector<std::string>& a, KeyArgs& out) {
    if (a.size() != 2) return "expected key NAME down|up|tap";
    out.key = engine::InputSystem::KeyFromName(a[0]);
    if (out.key == engine::kNoKey) return "unknown key " + Quoted(a[0]);
    if (a[1] != "down" && a[1] != "up" && a[1] != "tap")
        return "expected down, up or tap after the key name";
    out.action = a[1];
    return {};
}

std::string KeyCommand(ScriptContext& c, const std::vector<std::string>& a) {
    KeyArgs key;
    if (std::string error = ParseKey(a, key); !error.empty()) return error;
    auto& input = c.engine.Service<engine::InputSystem>();
    if (key.action == "tap") {
        input.InjectKey(key.key, true);
        // Captures the key code by value, because the KeyArgs is gone when the release runs in the
        // next frame.
        c.runner.Later([k = key.key](engine::Engine& e) {
            e.Service<engine::InputSystem>().InjectKey(k, false);
        });
    } else {
        input.InjectKey(key.key, key.action == "down");
    }
    return {};
}

struct PointerArgs {
    int id = 0;
    engine::PointerPhase phase = engine::PointerPhase::Down;
    double x = 0, y = 0;
};

std::string ParsePointer(const std::vector<std::string>& a, PointerArgs& out) {
    if (a.size() != 4) return "expected pointer ID down|move|up X Y";
    double id = 0;
    // The range is tested on the double before the cast, so a huge number is refused rather than
    // overflowing the int. The floor test refuses 1.5 but lets 2.0 through as 2.
    if (!ParseScriptNumber(a[0], id) || id != std::floor(id) || id < kFirstScriptPointer ||
        id > kLastScriptPointer) {
        return fmt::format("expected a pointer id from {} (the mouse) to {}, not {}",
                           kFirstScriptPointer, kLastScriptPointer, Quoted(a[0]));
    }
    out.id = static_cast<int>(id);
    if (a[1] == "down") {
        out.phase = engine::PointerPhase::Down;
    } else if (a[1] == "move") {
        out.phase = engine::PointerPhase::Move;
    } else if (a[1] == "up") {
        out.phase = engine::PointerPhase::Up;
    } else {
        return "expected down, move or up after the pointer id";
    }
    if (!ParseScriptNumber(a[2], out.x) || !ParseScriptNumber(a[3], out.y))
        return "expected screen fractions X Y";
    return {};
}

std::string PointerCommand(ScriptContext& c, const std::vector<std::string>& a) {
    PointerArgs pointer;
    if (std::string error = ParsePointer(a, pointer); !error.empty()) return error;
    auto& input = c.engine.Service<engine::InputSystem>();
    const engine::Vec2 size = input.ScreenSize();
    // The fractions scale with the current screen size: X 0.25 on a width of 1280 gives 320.
    // Values outside 0..1 are passed on unclamped.
    input.InjectPointer(pointer.id, pointer.phase, static_cast<float>(pointer.x) * size.x,
                        static_cast<float>(pointer.y) * size.y);
    return {};
}

std::string CheckScene(const std::vector<std::string>& a) {
    return a.size() == 1 ? std::string() : "expected scene NAME";
}

std::string SceneCommand(ScriptContext& c, const std::vector<std::string>& a) {
    if (std::string error = CheckScene(a); !error.empty()) return error;
    if (c.engine.GetProject().SceneNumber(a[0]) < 0) return "unknown scene " + Quoted(a[0]);
    c.engine.LoadScene(a[0]);
    // A scene load by command is no input event: a replay makes the same load.
    if (ReplayRecorder* recorder = ReplayRecorder::Active()) recorder->Scene(a[0]);
    return {};
}

std::string CheckQuit(const std::vector<std::string>& a) {
    return a.empty() ? std::string() : "expected quit with no arguments";
}

}  // namespace

bool ParseScriptNumber(const std::string& text, double& out) {
    double value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading '+' or spaces and fails on a value no double holds.
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // from_chars reads "inf" and "nan", so isfinite has to refuse them; for "1x" it stops after
    // the 1, short of end.
    if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// A quote just toggles inQuotes, so it may open inside a word: a"b c"d gives ab cd as one word.
// There is no escape, so no word can contain a quote. hasWord is kept apart from word so that ""
// still gives an empty word.
bool SplitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::string word;
    bool inQuotes = false, hasWord = false;
    for (char ch : line) {
        if (ch == '"') {
            inQuotes = !inQuotes;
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
        // Counted before blank lines and comments are skipped, so the number matches the file.
        ++number;
        const std::string text = Trim(raw);
        if (text.empty() || text[0] == '#') continue;
        ScriptLine line;
        line.number = number;
        line.text = text;
        std::vector<std::string> words;
        if (!SplitWords(text, words)) {
            line.error = "unclosed double quote";
        } else if (words.size() < 2) {
            line.error = "expected TIME COMMAND ARGS";
        } else if (!ParseScriptNumber(words[0], line.time) || line.time < 0) {
            line.error = "expected a time in seconds, 0 or more, not " + Quoted(words[0]);
        } else {
            // Words are filled in only for a line without an error. CheckLine relies on this: it
            // tests the error first and may then read words[0].
            line.words.assign(words.begin() + 1, words.end());
        }
        lines.push_back(std::move(line));
    }
    // Lines keep file order among equal times (a line whose time does not parse counts as 0).
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.time < b.time; });
    return lines;
}

ScriptRunner::ScriptRunner(std::vector<ScriptLine> lines) : lines_(std::move(lines)) {
    AddCommand("key", KeyCommand, [](const std::vector<std::string>& a) {
        KeyArgs key;
        return ParseKey(a, key);
    });
    AddCommand("pointer", PointerCommand, [](const std::vector<std::string>& a) {
        PointerArgs pointer;
        return ParsePointer(a, pointer);
    });
    AddCommand("scene", SceneCommand, CheckScene);
    AddCommand(
        "quit",
        [](ScriptContext& c, const std::vector<std::string>& a) -> std::string {
            if (std::string error = CheckQuit(a); !error.empty()) return error;
            c.runner.Quit();
            return {};
        },
        CheckQuit);
}

void ScriptRunner::AddCommand(std::string name, ScriptHandler handler, ScriptCheck check) {
    commands_[std::move(name)] = {std::move(handler), std::move(check)};
}

std::string ScriptRunner::CheckLine(const ScriptLine& line) const {
    if (!line.error.empty()) return line.error;
    const auto it = commands_.find(line.words[0]);
    if (it == commands_.end()) return "unknown command " + Quoted(line.words[0]);
    return it->second.check(std::vector<std::string>(line.words.begin() + 1, line.words.end()));
}

std::optional<std::string> ScriptRunner::Check() const {
    // The first faulty line of the file, whatever the order of the times.
    const ScriptLine* first = nullptr;
    std::string error;
    for (const ScriptLine& line : lines_) {
        if (first && line.number > first->number) continue;
        if (std::string what = CheckLine(line); !what.empty()) {
            first = &line;
            error = std::move(what);
        }
    }
    if (!first) return std::nullopt;
    return LineError(*first, error);
}

// Goes to laterNext_, not to the queue being run, so an action that schedules another one gets it
// a frame later and does not disturb the loop in BeforeFrame.
void ScriptRunner::Later(std::function<void(engine::Engine&)> action) {
    laterNext_.push_back(std::move(action));
}

// The swap empties executed_, so a caller gets the lines run since the previous call.
std::vector<std::string> ScriptRunner::TakeExecuted() {
    std::vector<std::string> out;
    out.swap(executed_);
    return out;
}

void ScriptRunner::BeforeFrame(engine::Engine& engine, double frameTime) {
    // Follow-ups scheduled last frame come first: a tap's release is one frame after its press.
    later_.swap(laterNext_);
    laterNext_.clear();
    // Runs even after an error or Quit, which stop just the script lines below, so a pending key
    // release still goes out if another frame begins.
    for (auto& action : later_) action(engine);
    later_.clear();
    // Relies on the time order to stop at the first line not yet due. A long frame catches up: at
    // frameTime 0.5, waiting lines at 0.2 and 0.5 both run now. The 1e-9 admits a time that
    // rounding put just past frameTime.
    while (!error_ && !quit_ && next_ < lines_.size() && lines_[next_].time <= frameTime + 1e-9) {
        const ScriptLine& line = lines_[next_++];
        // A runner used without Check still refuses a malformed line, when it is reached.
        if (std::string what = CheckLine(line); !what.empty()) {
            error_ = LineError(line, what);
            break;
        }
        // Noted before the handler runs, so a command that then fails is still echoed, while a
        // line CheckLine refused is not.
        executed_.push_back(line.text);
        ScriptContext context{engine, *this, line};
        const std::vector<std::string> args(line.words.begin() + 1, line.words.end());
        if (std::string what = commands_.at(line.words[0]).run(context, args); !what.empty())
            error_ = LineError(line, what);
    }
}

}  // namespace app
