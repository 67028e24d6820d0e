/*
 * Sets up an engine for the menu tests, with recording platform services and a fixed step of 1/60
 * s, and offers helpers to start scenes, assemble the audio component and tap widgets. Taps go
 * through the input system and real frames, so a widget is reached by pointer events and not by a
 * direct call.
 */
#include "tests/game/menus/MenusTestSupport.h"

#include "game/menus/AudioManager.h"
#include "game/menus/MenuTypes.h"
#include "kit/screen/LevelFade.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioTypes.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/RenderTypes.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/ui/UiTypes.h"

namespace game::menustest {

namespace {

const std::string kSourceDir = ARROWTIME_SOURCE_DIR;

void RegisterTypes() {
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    TypeOf<kit::LevelFade>();
    RegisterMenuTypes();
}

}  // namespace

MenusTest::MenusTest(const std::string& content, const std::string& settings) {
    RegisterTypes();
    Screen::ResetTargetFrameRate();
    // Chosen before the engine is created and before Get() is first used here, because the
    // recording adverts object fetched below depends on this mode.
    PlatformServices::SetStartOptions({ServiceMode::Recording});
    EngineOptions options;
    options.contentRoot = kSourceDir + "/tests/game/menus/" + content;
    options.clock = std::make_unique<ManualClock>(1.0 / 60);
    options.settingsPath = settings;
    // A few objects per frame, so a load takes several frames and its progress can be followed.
    options.asyncObjectsPerFrame = 4;
    engine = std::make_unique<Engine>(std::move(options));
    input = &engine->Service<InputSystem>();
    ui = &engine->Service<UiSystem>();
    ads = PlatformServices::Get().Recording();
    // Starts with no locale, so the language set on the host machine cannot affect a test.
    SetDeviceLocale(std::nullopt);
}

MenusTest::~MenusTest() {
    Time::SetScale(1);
    // The start-up component switches the diagnostic log off for the whole process.
    Log::SetEnabled(true);
}

// The lookup keeps its own copy of the locale, as it is called after this method returns. Only
// LANG is ever answered; with nullopt it is missing too.
void MenusTest::SetDeviceLocale(std::optional<std::string> locale) {
    PlatformServices::Get().SetDeviceFacts(std::make_unique<DeviceFacts>(
        false, [locale](std::string_view name) -> std::optional<std::string> {
            if (name == "LANG") return locale;
            return std::nullopt;
        }));
}

void MenusTest::StartEmpty(int number) {
    // A number the project does not list still works and gets the scene name "Test".
    const SceneEntry* entry = engine->GetProject().SceneAt(number);
    engine->StartSceneFromJson(Json{{"objects", Json::array()}}, entry ? entry->name : "Test",
                               number);
}

AudioManager& MenusTest::MakeAudioManager(const std::string& name) {
    SceneObject& object = engine->CreateObject(name);
    // Inactive while it is put together, so its creation step sees its sources.
    object.SetActive(false);
    AudioSource& ambience = object.AddComponent<AudioSource>();
    AudioSource& music = object.AddComponent<AudioSource>();
    // Activation below would otherwise start both sources before a test asks for sound.
    ambience.playOnAwake = music.playOnAwake = false;
    AudioManager& manager = object.AddComponent<AudioManager>();
    manager.audio1 = ambience;
    manager.audio2 = music;
    object.SetActive(true);
    return manager;
}

// Press and release go into separate frames, so each is processed by itself; a tap therefore
// advances the clock by 2/60 s.
void MenusTest::TapAt(Vec2 screen) {
    input->InjectPointer(0, PointerPhase::Down, screen.x, screen.y);
    engine->Frame();
    input->InjectPointer(0, PointerPhase::Up, screen.x, screen.y);
    engine->Frame();
}

void MenusTest::Tap(const Widget& widget) {
    // Widgets created or moved since the last frame have no current rectangle until the layout is
    // updated. The tap then lands in the centre: x 100 with width 40 gives 120.
    ui->UpdateLayout();
    const Rect r = widget.ScreenRect();
    TapAt({r.x + r.width / 2, r.y + r.height / 2});
}

int MenusTest::AdCount(RecordingAds::Record::Kind kind) const {
    return ads->Count(kind);
}

}  // namespace game::menustest
