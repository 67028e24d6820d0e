/*
 * Keeps one shared log of component steps and builds the engines that the tests drive. Recorder
 * callbacks append "label.step" lines to it, and tests read it whole or by prefix and clear it
 * between phases. MakeEngine registers the component types and empties the log before it
 * constructs an engine, so no lines carry over from an earlier one.
 */
#include "tests/core/Recorder.h"

namespace enginetest {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void Recorder::Reflect(TypeBuilder<Recorder>& t) {
    t.Field("label", &Recorder::label)
        .Field("counter", &Recorder::counter)
        .Field("speed", &Recorder::speed)
        .Field("offset", &Recorder::offset)
        .Field("other", &Recorder::other)
        .Field("peer", &Recorder::peer)
        .Field("numbers", &Recorder::numbers)
        .Field("throwInFrame", &Recorder::throwInFrame)
        .Method("Ping", &Recorder::Ping)
        .Method("Add", &Recorder::Add)
        .Method("Boom", &Recorder::Boom);
}

void Recorder::OnFrame() {
    // Logged before the throw, so a faulting frame still leaves its line.
    Log("OnFrame");
    if (throwInFrame) throw std::runtime_error("frame fault");
}

void RegisterTestTypes() {
    TypeOf<Recorder>();
    TypeOf<EarlyRecorder>();
}

std::unique_ptr<Engine> MakeEngine(double dt, std::string settings) {
    RegisterTestTypes();
    Calls().clear();
    EngineOptions o;
    o.contentRoot = std::string(ARROWTIME_SOURCE_DIR) + "/tests/fixtures";
    o.clock = std::make_unique<ManualClock>(dt);
    o.settingsPath = std::move(settings);
    return std::make_unique<Engine>(std::move(o));
}

std::vector<std::string> CallsOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : Calls()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
}

}  // namespace enginetest
