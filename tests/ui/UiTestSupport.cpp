/*
 * Builds the engine the UI tests run on and feeds it pointer events, one frame per event, at
 * points taken from a fresh layout.
 */
#include "tests/ui/UiTestSupport.h"

#include <fmt/format.h>

namespace uitest {

void ClickTarget::Reflect(TypeBuilder<ClickTarget>& t) {
    t.Method("Ping", &ClickTarget::Ping)
        .Method("Add", &ClickTarget::Add)
        .Method("Name", &ClickTarget::Name)
        .Method("Take", &ClickTarget::Take)
        .Method("Boom", &ClickTarget::Boom);
}

void ClickTarget::Take(float v) {
    // The {} format gives the shortest exact text, so 0.5 records as "Take 0.5", where
    // std::to_string would give "0.500000".
    calls.push_back(fmt::format("Take {}", v));
}

void RegisterTypes() {
    RegisterUiTypes();
    TypeOf<ClickTarget>();
}

UiTest::UiTest() {
    RegisterTypes();
    EngineOptions options;
    options.clock = std::make_unique<ManualClock>(1.0 / 60);
    engine = std::make_unique<Engine>(std::move(options));
    // Both pointers are borrowed from the engine and must not outlive it.
    input = &engine->Service<InputSystem>();
    ui = &engine->Service<UiSystem>();
}

void UiTest::Pointer(PointerPhase phase, Vec2 screen, int id) {
    input->InjectPointer(id, phase, screen.x, screen.y);
    // Running a frame here keeps a press and its release in separate frames.
    engine->Frame();
}

Vec2 UiTest::CentreOf(const Widget& widget) {
    ui->UpdateLayout();
    const Rect r = widget.ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void UiTest::SetScreen(int width, int height) {
    input->SetScreenSize(width, height);
    ui->UpdateLayout();
}

}  // namespace uitest
