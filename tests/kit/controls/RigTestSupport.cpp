/*
 * Supplies the engine, the touch rig and the input helpers that the controls tests share. The
 * constructor registers the types, makes the engine and then takes its input and UI services.
 * BuildRig is a separate step, so rig, look and buttons stay null or empty until a test calls it.
 * Key, Mouse, Pad and Finger inject one event and run one frame, so a test can check the effect
 * straight after the call.
 */
#include "tests/kit/controls/RigTestSupport.h"

#include "platform/engine/ui/UiTypes.h"

namespace kittest {

RigTest::RigTest() {
    RegisterUiTypes();
    kit::RegisterControlsTypes();
    EngineOptions options;
    options.clock = std::make_unique<ManualClock>(1.0 / 60);
    engine = std::make_unique<Engine>(std::move(options));
    input = &engine->Service<InputSystem>();
    ui = &engine->Service<UiSystem>();
    rigInput = &kit::RigInput::Get();
}

void RigTest::BuildRig() {
    rigObject = &engine->CreateObject("Touch Rig");
    Widget& root = rigObject->AddComponent<Widget>();
    root.anchor = Anchor::Stretch;
    root.size = {0, 0};
    rig = &rigObject->AddComponent<kit::TouchRig>();

    const char* names[] = {"Fire", "Zoom", "Use", "Pause", "Bullet Time"};
    float x = -80;
    for (const char* name : names) {
        SceneObject& o = engine->CreateObject(name, &rigObject->GetTransform());
        Sprite& sprite = o.AddComponent<Sprite>();
        sprite.anchor = Anchor::BottomRight;
        sprite.size = {100, 100};
        // x runs -80, -200, -320, -440, -560: a step of 120 leaves a gap of 20 between buttons 100
        // wide.
        o.GetTransform().SetLocalPosition({x, 80, 0});
        buttons[name] = &o.AddComponent<kit::TouchButton>();
        x -= 120;
    }
    SceneObject& lookObject = engine->CreateObject("Look", &rigObject->GetTransform());
    Widget& area = lookObject.AddComponent<Widget>();
    area.anchor = Anchor::Custom;
    area.anchorMin = {0, 0};
    // The size is zero, so the anchors alone give the area: x from 0 to 640 on a screen 1280 wide.
    area.anchorMax = {0.5f, 1};
    area.size = {0, 0};
    look = &lookObject.AddComponent<kit::TouchLookArea>();
    ui->UpdateLayout();
}

kit::InputReader& RigTest::MakeReader(const std::string& name) {
    return engine->CreateObject(name).AddComponent<kit::InputReader>();
}

void RigTest::Key(const std::string& keyName, bool down) {
    input->InjectKey(InputSystem::KeyFromName(keyName), down);
    engine->Frame();
}

void RigTest::Mouse(MouseButton button, bool down) {
    input->InjectMouseButton(button, down);
    engine->Frame();
}

void RigTest::Pad(GamepadButton button, bool down) {
    input->InjectGamepadButton(button, down);
    engine->Frame();
}

void RigTest::Finger(int id, PointerPhase phase, Vec2 screen) {
    input->InjectPointer(id, phase, screen.x, screen.y);
    engine->Frame();
}

Vec2 RigTest::CentreOf(const std::string& buttonName) {
    ui->UpdateLayout();
    // at() throws for a name that BuildRig has not created, so a misspelt button fails here.
    const Rect r = buttons.at(buttonName)->GetComponent<Widget>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace kittest
