#pragma once
// Test components shared by the engine tests: a recorder that logs the order of its steps,
// and small helpers to build engines on fixture content.

#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace enginetest {

using namespace engine;

/// The order in which steps ran, as "Name.Step" lines.
std::vector<std::string>& Calls();

/// Records every step it gets; `label` tells instances apart.
class Recorder : public Component {
    ENGINE_COMPONENT(Recorder, Component)
public:
    static void Reflect(TypeBuilder<Recorder>& t);

    std::string label = "R";
    int counter = 0;
    float speed = 1;
    Vec3 offset{0, 0, 0};
    Ref<SceneObject> other;
    Ref<Recorder> peer;
    std::vector<int> numbers;
    bool throwInFrame = false;

    void OnCreate() override { Log("OnCreate"); }
    void OnActivate() override { Log("OnActivate"); }
    void OnDeactivate() override { Log("OnDeactivate"); }
    void OnFirstFrame() override { Log("OnFirstFrame"); }
    void OnFrame() override;
    void OnLateFrame() override { Log("OnLateFrame"); }
    void OnPhysicsStep() override { Log("OnPhysicsStep"); }
    void OnRemove() override { Log("OnRemove"); }

    void Ping() {
        Log("Ping");
        ++counter;
    }
    void Add(int n) { counter += n; }
    void Boom() { throw std::runtime_error("boom"); }

private:
    void Log(const char* step) { Calls().push_back(label + "." + step); }
};

/// Runs its per-frame step early (execution order -10) and records it.
class EarlyRecorder : public Recorder {
    ENGINE_COMPONENT(EarlyRecorder, Recorder)
public:
    static void Reflect(TypeBuilder<EarlyRecorder>& t) { t.ExecutionOrder(-10); }
};

/// Registers the test classes (idempotent).
void RegisterTestTypes();

/// An engine on the fixture content in tests/fixtures, manual clock at `dt`.
std::unique_ptr<Engine> MakeEngine(double dt = 1.0 / 60.0, std::string settings = ":memory:");

/// The lines recorded so far that start with `prefix` (all when empty).
std::vector<std::string> CallsOf(const std::string& prefix = "");

}  // namespace enginetest
