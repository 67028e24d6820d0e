// The settings panel marks the current language: the button whose click list selects it stands
// out, and the mark follows each choice and a language chosen while the panel was closed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/SettingsPanel.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ClickEntry.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Localisation.h"
#include "tests/game/menus/MenusTestSupport.h"

namespace game::menustest {
namespace {

const Color kChoiceColor{0.25f, 0.30f, 0.38f, 1};

class LanguageMarkTest : public MenusTest {
protected:
    /// A closed settings panel with one button per language of `languages`, authored the way
    /// the menu scene has them (a click list selecting the language), and a close button.
    void MakePanel(const std::vector<std::string>& languages) {
        StartEmpty(kMenuScene);
        SceneObject& object = engine->CreateObject("Settings");
        object.SetActive(false);
        panel = &object.AddComponent<SettingsPanel>();
        float x = -400;
        for (const std::string& language : languages) {
            Button& button = AddButton(object, language, x);
            button.onClick.push_back(
                ClickEntry::Bind(*panel, "SelectLanguage", Value(std::string(language))));
            buttons.push_back(&button);
            x += 200;
        }
        close = &AddButton(object, "Close", x);
        close->onClick.push_back(ClickEntry::Bind(*panel, "Close"));
    }

    Button& AddButton(SceneObject& parent, const std::string& name, float x) {
        SceneObject& o = engine->CreateObject(name, &parent.GetTransform());
        o.GetTransform().SetLocalPosition({x, 0, 0});
        Button& button = o.AddComponent<Button>();
        button.size = {180, 60};
        button.color = kChoiceColor;
        Label& caption = engine->CreateObject("Name", &o.GetTransform()).AddComponent<Label>();
        caption.text = name;
        return button;
    }

    /// The languages whose buttons are marked, and whether each other button looks as made.
    std::vector<std::string> Marked() const {
        std::vector<std::string> marked;
        for (const Button* button : buttons) {
            const Label& caption = *button->Object().GetComponentsInChildren<Label>(true)[0];
            if (button->color == panel->currentLanguageColor) {
                EXPECT_TRUE(caption.bold) << caption.text;
                marked.push_back(caption.text);
            } else {
                EXPECT_EQ(button->color, kChoiceColor) << caption.text;
                EXPECT_FALSE(caption.bold) << caption.text;
            }
        }
        EXPECT_EQ(close->color, kChoiceColor) << "a button that selects no language is left be";
        return marked;
    }

    SettingsPanel* panel = nullptr;
    std::vector<Button*> buttons;
    Button* close = nullptr;
};

using ::testing::ElementsAre;

TEST_F(LanguageMarkTest, MarksTheCurrentLanguageWhenItOpensAndFollowsEachChoice) {
    MakePanel({"English", "German", "Thai"});
    Localisation::Get().Select("German");
    panel->Open();
    engine->Frame();
    EXPECT_THAT(Marked(), ElementsAre("German"));

    Tap(*buttons[2]);
    EXPECT_EQ(Localisation::Get().Current(), "Thai");
    EXPECT_THAT(Marked(), ElementsAre("Thai"));

    // A language chosen elsewhere (the start-up's device language) is marked at the next
    // opening.
    panel->Close();
    Localisation::Get().Select("English");
    panel->Open();
    EXPECT_THAT(Marked(), ElementsAre("English"));
}

TEST_F(LanguageMarkTest, ReadsTheLanguageOfAButtonFromItsClickList) {
    MakePanel({"Chinese (Traditional)"});
    EXPECT_EQ(SettingsPanel::LanguageOf(*buttons[0]), "Chinese (Traditional)");
    EXPECT_EQ(SettingsPanel::LanguageOf(*close), "");
}

}  // namespace
}  // namespace game::menustest
