/*
 * Builds the level the screen tests play in and turns their taps and key presses into injected
 * input. The constructor sets up the player level and the screens without running a frame, so a
 * test can store gems or change lists before StartLevel runs the first one. Tap and PressKey spend
 * two frames each, so the input travels through the UI or the touch rig as in play. The player
 * level owns the engine, and the fixture's raw pointers are good only while it lives.
 */
#include "tests/game/screens/ScreensTestSupport.h"

#include <fstream>
#include <sstream>

#include "game/player/FPSPlayer.h"
#include "game/screens/GamePauseGUIManager.h"
#include "game/screens/ScreenTypes.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchRig.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Localisation.h"
#include "platform/engine/ui/UiSystem.h"
#include "tests/game/support/PlayerLevel.h"

namespace game::screenstest {

// A file that cannot be opened gives an empty string and no error here.
std::string FixtureLocalisation() {
    std::ifstream file(std::string(ARROWTIME_SOURCE_DIR) +
                       "/tests/game/screens/fixtures/localisation.csv");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

ScreensTest::ScreensTest() {
    RegisterScreenTypes();
    gametest::LevelOptions options;
    // The shared level's own HUD and pause panel are left out, because the ones built below
    // register under the same Instance pointers.
    options.hud = false;
    options.pausePanel = false;
    options.inputFromRig = true;
    level = std::make_unique<gametest::PlayerLevel>(options);
    engine = level->engine.get();
    // Must come before the screens are built, as the HUD asks for its frame rate at creation.
    Screen::ResetTargetFrameRate();
    input = &engine->Service<InputSystem>();
    ui = &engine->Service<UiSystem>();
    audio = level->audio;
    Localisation::Get().LoadText(FixtureLocalisation(), "localisation.csv");

    player = level->player;
    bow = level->bow;
    rig = level->rig;
    // A level in play: targets standing and arrows in the bow.
    player->targets = 3;
    bow->ammo = 5;
    SceneObject& idle = engine->CreateObject("Sprint", &rig->GetTransform());
    idleButton = &idle.AddComponent<kit::TouchButton>();
    // Switched off before the first frame, so the panels do not collect it.
    idle.SetActive(false);

    otherControl = &engine->CreateObject("ZoomHint");
    SceneObject& screensObject = engine->CreateObject("Screens");
    screens = BuildLevelScreens(screensObject, {Ref<SceneObject>(otherControl)});
}

ScreensTest::~ScreensTest() {
    // The time scale is global and several tests leave it at 0; the next test needs it running
    // again.
    Time::SetScale(1);
}

void ScreensTest::StartLevel() {
    level->Start();
    rigButtons.clear();
    // The pause panel's list serves as the reference. It is filled during the frame that Start has
    // just run, so it cannot be copied earlier.
    for (const auto& button : screens.pause->RigComponents) rigButtons.push_back(button.Get());
    ui->UpdateLayout();
}

void ScreensTest::Tap(const Widget& widget) {
    // The widget may have appeared since the last layout, and its rectangle is needed for the
    // centre.
    ui->UpdateLayout();
    const Rect r = widget.ScreenRect();
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    input->InjectPointer(0, PointerPhase::Down, centre.x, centre.y);
    // Press and release go into separate frames, so the UI sees both phases.
    engine->Frame();
    input->InjectPointer(0, PointerPhase::Up, centre.x, centre.y);
    engine->Frame();
}

Button& ScreensTest::ButtonOn(const Component& panel, const std::string& path) {
    SceneObject* found = nullptr;
    const std::string root = panel.Object().Path();
    // The search includes inactive objects, so a button on a closed panel is found too.
    found = engine->FindObject(root + "/" + path, true);
    // Throwing makes the test fail with the path that was looked for, where a null pointer would
    // crash it.
    if (!found) throw std::runtime_error("no object " + root + "/" + path);
    Button* button = found->GetComponent<Button>();
    if (!button) throw std::runtime_error(path + " is no button");
    return *button;
}

void ScreensTest::PressKey(const std::string& keyName) {
    const KeyCode key = InputSystem::KeyFromName(keyName);
    // The key is held for one whole frame, so the rig sees it go down before it goes up.
    input->InjectKey(key, true);
    engine->Frame();
    input->InjectKey(key, false);
    engine->Frame();
}

std::vector<std::string> ScreensTest::PlayedClips() const {
    std::vector<std::string> clips;
    // Copies the names, so the result stays usable after the plays are cleared.
    for (const PlayRecord& play : audio->Plays()) clips.push_back(play.clip);
    return clips;
}

}  // namespace game::screenstest
