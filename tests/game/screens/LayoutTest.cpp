// The screens as a player sees them: localised texts, and panels authored in a scene file
// (fields and click lists by name) as well as built by LevelScreenLayout.

#include <gtest/gtest.h>

#include "game/screens/ArrowsOverGUIManager.h"
#include "game/screens/GameOverGUIManager.h"
#include "game/screens/GamePauseGUIManager.h"
#include "game/screens/HUD.h"
#include "game/screens/LevelCompletionGUIManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Localisation.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace game::screenstest {
namespace {

TEST_F(ScreensTest, EveryLocalisedTextOfTheScreensIsInTheTableAndFollowsTheLanguage) {
    StartLevel();
    Localisation& texts = Localisation::Get();
    int localised = 0;
    // StartLevel has hidden the panels, so the search has to reach inactive objects too, or their
    // titles and captions would go unchecked.
    for (Label* label : engine->FindComponents<Label>(true)) {
        // A label without a key has no table entry to look up, so it is not counted either.
        if (label->key.empty()) continue;
        ++localised;
        EXPECT_TRUE(texts.HasKey(label->key)) << label->key;
    }
    // A lower bound keeps the loop above from passing merely because it found few labels or none.
    EXPECT_GE(localised, 14) << "titles, messages, captions and counters";

    // The game-over title is alive when the language changes and has to follow at once. The pause
    // panel is still closed then, and its caption has to come up in German when the panel opens
    // later.
    screens.gameOver->TweenGameOver();
    auto* title = engine->FindObject("Screens/GameOver/Card/Title")->GetComponent<Label>();
    EXPECT_EQ(title->text, "Game Over");
    texts.Select("German");
    EXPECT_EQ(title->text, "Spiel vorbei");
    screens.pause->TweenGamePauseGui();
    EXPECT_EQ(engine->FindObject("Screens/Pause/Card/Resume/Caption")->GetComponent<Label>()->text,
              "Weiter")
        << "a label that comes alive later takes the language then";
}

/// A level whose screens are authored in the scene file: the layout component beside a
/// hand-made arrows-over panel.
const char* kAuthoredScene = R"({"objects": [
    {"name": "ZoomSlider"},
    {"name": "Screens", "components": [
        {"type": "LevelScreenLayout", "extraObjectsToHide": ["ZoomSlider"]}]},
    {"name": "Hints", "components": [{"type": "Widget"}]},
    {"name": "Outfit", "children": [
        {"name": "ArrowsOver", "components": [
            {"type": "Widget"},
            {"type": "AlphaTween", "duration": 0.2},
            {"type": "ArrowsOverGUIManager", "ObjectsToHide": ["Hints"], "LobbyBtnObj": "Outfit/ArrowsOver/Close"}],
         "children": [
            {"name": "Close", "components": [{"type": "Button", "size": [200, 80], "onClick": [
                {"target": "Outfit/ArrowsOver", "type": "ArrowsOverGUIManager", "method": "TweenarrowsOverOff"},
                {"target": "Outfit/ArrowsOver", "type": "ArrowsOverGUIManager", "method": "ArrowsRecieved"}]}]}]}]}]})";

TEST_F(ScreensTest, PanelsAuthoredInASceneFileWorkByTheirFieldAndMethodNames) {
    // From here on the test looks objects up in this scene by name; the fixture's screens and
    // player pointers belong to the level built before and are not used.
    engine->StartSceneFromJson(Json::parse(kAuthoredScene), kLevelName, 1);
    SceneObject& authored = *engine->FindObject("Outfit/ArrowsOver");
    auto& manager = *authored.GetComponent<ArrowsOverGUIManager>();
    // Two arrows-over managers exist now, one built by the layout and the hand-made one further
    // down in the scene file. Instance holds the latter.
    EXPECT_EQ(ArrowsOverGUIManager::Instance.Get(), &manager) << "the last creation step wins";
    EXPECT_NE(HUD::Instance.Get(), nullptr) << "the layout built the HUD at creation";
    EXPECT_NE(GameOverGUIManager::Instance.Get(), nullptr);
    // The size is asserted first because the next line indexes the list. The entry was only a name
    // in the file and must have been resolved to the object.
    ASSERT_EQ(manager.ObjectsToHide.size(), 1u);
    EXPECT_EQ(manager.ObjectsToHide[0]->Name(), "Hints");
    EXPECT_EQ(manager.LobbyBtnObj->Name(), "Close");

    // The panel is authored active and hides itself during this first frame.
    engine->Frame();
    EXPECT_FALSE(authored.ActiveSelf());
    SceneObject& slider = *engine->FindObject("ZoomSlider");
    // Called on the layout's own game-over panel, which must have received the slider through
    // extraObjectsToHide.
    GameOverGUIManager::Instance->GirlDied();
    EXPECT_FALSE(slider.ActiveSelf()) << "the layout's panels hide its extra objects";

    manager.ArrowsOverd();
    manager.TweenArrowsOverOn();
    // Half a second is well past the 0.2 s fade given in the file, so the panel is fully visible
    // for the tap.
    RunReal(0.5);
    EXPECT_FALSE(engine->FindObject("Hints", true)->ActiveSelf());
    // Close is the panel's only child. Its click list first closes the panel and then gives the
    // controls back, so a single tap must do both.
    Tap(*authored.GetTransform().Children()[0]->Object().GetComponent<Button>());
    EXPECT_FALSE(authored.ActiveSelf());
    EXPECT_TRUE(engine->FindObject("Hints", true)->ActiveSelf());
}

}  // namespace
}  // namespace game::screenstest
