#pragma once
// Shared pieces of the UI tests: a headless engine with the UI on a 1280 × 720 screen, pointer
// helpers that go through the input system's injection, and a component whose registered
// methods record their calls (the target of click lists).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/ui/UiTypes.h"

namespace uitest {

using namespace engine;

/// Records the calls of its registered methods as "Ping", "Add 3", "Name x", "Take 0.5".
class ClickTarget : public Component {
    ENGINE_COMPONENT(ClickTarget, Component)
public:
    static void Reflect(TypeBuilder<ClickTarget>& t);

    std::vector<std::string> calls;

    void Ping() { calls.push_back("Ping"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    void Name(std::string s) { calls.push_back("Name " + s); }
    void Take(float v);
    void Boom() { throw std::runtime_error("boom"); }
};

/// Registers the UI types and the test components (idempotent).
void RegisterTypes();

/// A headless engine on the manual clock (1/60 s) with its UI system and input system.
class UiTest : public ::testing::Test {
protected:
    UiTest();

    /// A new object carrying a T widget (or component), under `parent` when given.
    template <typename T>
    T& Make(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = engine->CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        return o.AddComponent<T>();
    }
    /// A centred widget of `size` at `offset` from its parent's centre.
    template <typename T>
    T& MakeAt(const std::string& name, Vec2 size, Vec2 offset = {0, 0},
              SceneObject* parent = nullptr) {
        T& w = Make<T>(name, parent);
        w.size = size;
        w.GetTransform().SetLocalPosition({offset.x, offset.y, 0});
        return w;
    }

    /// Injects a pointer event at `screen` pixels and runs one frame.
    void Pointer(PointerPhase phase, Vec2 screen, int id = 0);
    void Press(Vec2 screen, int id = 0) { Pointer(PointerPhase::Down, screen, id); }
    void Drag(Vec2 screen, int id = 0) { Pointer(PointerPhase::Move, screen, id); }
    void Release(Vec2 screen, int id = 0) { Pointer(PointerPhase::Up, screen, id); }
    /// A press and a release on the next two frames.
    void Tap(Vec2 screen, int id = 0) {
        Press(screen, id);
        Release(screen, id);
    }
    /// The centre of a widget on the screen, from the current layout.
    Vec2 CentreOf(const Widget& widget);
    /// Sets the screen size (as the window would) and lays the UI out for it.
    void SetScreen(int width, int height);

    std::unique_ptr<Engine> engine;
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
};

}  // namespace uitest
