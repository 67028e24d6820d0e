/*
 * Turns a run's text inputs into a ScriptRunner and a list of WatchPaths, and prints the sampled
 * values as JSON lines. AfterFrame and AtEnd decide whether a line is due and leave it to Print,
 * which notes the frame it printed and, after a WatchError, prints nothing more.
 */
#include "app/RunInputs.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "platform/engine/core/Engine.h"

namespace app {

bool LoadScript(const std::string& source, std::optional<ScriptRunner>& out, std::string& error) {
    if (source == "-") {
        out.emplace(ParseScript(std::cin));
        return true;
    }
    std::ifstream file(source);
    if (!file) {
        error = "--script: cannot read \"" + source + "\"";
        return false;
    }
    out.emplace(ParseScript(file));
    return true;
}

bool ParseWatches(const std::vector<std::string>& texts, std::vector<WatchPath>& out,
                  std::string& error) {
    out.clear();
    for (const std::string& text : texts) {
        WatchPath path;
        if (!WatchPath::Parse(text, path, error)) return false;
        out.push_back(std::move(path));
    }
    return true;
}

WatchPrinter::WatchPrinter(std::vector<WatchPath> paths, std::optional<double> every,
                           std::ostream& out)
    : paths_(std::move(paths)), every_(every), out_(out) {}

void WatchPrinter::AfterFrame(engine::Engine& engine, double before) {
    if (!every_) return;
    const double now = engine.Clock().real;
    // Compares whole intervals passed before and after the frame: with every at 0.5, going from
    // 0.98 to 1.01 gives 1 and 2, so a line is due. A frame that crosses several multiples still
    // gets one line.
    const bool crossed = std::floor(now / *every_ + 1e-9) > std::floor(before / *every_ + 1e-9);
    if (std::exchange(first_, false) || crossed) Print(engine);
}

void WatchPrinter::AtEnd(engine::Engine& engine) {
    // An empty printedFrame_ differs from any frame number, so a run without a line yet gets one
    // here.
    if (printedFrame_ != engine.Clock().frame) Print(engine);
}

void WatchPrinter::Print(engine::Engine& engine) {
    if (paths_.empty() || error_) return;
    nlohmann::ordered_json line;
    line["t"] = engine.Clock().real;
    line["frame"] = engine.Clock().frame;
    try {
        line["values"] = SampleAll(engine, paths_);
    } catch (const WatchError& e) {
        error_ = e.what();
        return;
    }
    printedFrame_ = engine.Clock().frame;
    // A reader at the other end of a pipe sees each line as the game goes on.
    out_ << line.dump() << std::endl;
}

}  // namespace app
