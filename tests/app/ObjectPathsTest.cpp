// How scripts and watches name objects: suffix and anchored paths, the showing-first
// preference, ties as errors naming the candidates, and `Type#i`.
#include <gtest/gtest.h>

#include "app/ObjectPaths.h"
#include "tests/core/Recorder.h"

using namespace enginetest;

namespace {

/// Three panels with a retry button each, two panels with a resume button, two labels of the
/// same name under different parents; only the pause panel and the completed panel show.
class ObjectPathsTest : public ::testing::Test {
protected:
    ObjectPathsTest() : engine(MakeEngine()) {
        RegisterTestTypes();
        engine->StartScene("Plain");
        SceneObject& screens = Make("LevelScreens");
        Make("ResumeButton", &Make("PausePanel", &screens));
        Make("RetryButton", &Make("GameOverPanel", &screens, false));
        Make("RetryButton", &Make("CompletedPanel", &screens));
        Make("RetryButton", &Make("ArrowsOverPanel", &screens, false));
        Make("ResumeButton", &Make("PausePanel", &Make("Menu"), false));
        Make("Label", &Make("HUD")).AddComponent<Recorder>().label = "hud";
        Make("Label", &Make("Other")).AddComponent<Recorder>().label = "other";
        engine->Frame();
    }

    SceneObject& Make(const std::string& name, SceneObject* parent = nullptr, bool active = true) {
        SceneObject& o = engine->CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        o.SetActive(active);
        return o;
    }

    std::string PathOf(const std::string& name) {
        const app::ObjectLookup found = app::ResolveObject(*engine, name);
        EXPECT_EQ(found.object != nullptr, found.error.empty()) << name;
        return found.object ? "/" + found.object->Path() : "error: " + found.error;
    }

    std::unique_ptr<Engine> engine;
};

TEST_F(ObjectPathsTest, SuffixAndAnchoredPathsPreferWhatIsShowing) {
    const std::pair<const char*, const char*> cases[] = {
        // The suffix matches whole names, from the end; showing beats hidden.
        {"PausePanel/ResumeButton", "/LevelScreens/PausePanel/ResumeButton"},
        {"ResumeButton", "/LevelScreens/PausePanel/ResumeButton"},
        {"RetryButton", "/LevelScreens/CompletedPanel/RetryButton"},
        {"GameOverPanel/RetryButton", "/LevelScreens/GameOverPanel/RetryButton"},
        {"HUD/Label", "/HUD/Label"},
        {"Player/Eyes", "/Player/Eyes"},
        {"Panel/ResumeButton", "error: no object \"Panel/ResumeButton\""},
        {"LevelScreens/ResumeButton", "error: no object \"LevelScreens/ResumeButton\""},
        // Anchored at a root: a hidden match is the only match.
        {"/Menu/PausePanel/ResumeButton", "/Menu/PausePanel/ResumeButton"},
        {"/LevelScreens/PausePanel/ResumeButton", "/LevelScreens/PausePanel/ResumeButton"},
        {"/Other/Label", "/Other/Label"},
        {"/PausePanel/ResumeButton", "error: no object \"/PausePanel/ResumeButton\""},
        {"/Label", "error: no object \"/Label\""},
        // `Type#i` counts components in scene order.
        {"Recorder#0", "/HUD/Label"},
        {"Recorder#1", "/Other/Label"},
        {"Recorder#2", "error: no Recorder number 2 in the level"},
        {"Gizmo#0", "error: unknown type \"Gizmo\" (and no object \"Gizmo#0\")"},
        // Not paths.
        {"HUD//Label",
         "error: \"HUD//Label\" is not a path of object names (A/B, or /A/B from a "
         "root)"},
        {"HUD/", "error: \"HUD/\" is not a path of object names (A/B, or /A/B from a root)"},
        {"/", "error: \"/\" is not a path of object names (A/B, or /A/B from a root)"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(PathOf(name), expected) << name;
}

TEST_F(ObjectPathsTest, ATieAtTheSamePreferenceIsAnErrorNamingTheCandidates) {
    app::ObjectLookup label = app::ResolveObject(*engine, "Label");
    EXPECT_EQ(label.object, nullptr);
    EXPECT_TRUE(label.ambiguous);
    EXPECT_EQ(label.error,
              "\"Label\" is ambiguous: 2 showing objects match: \"/HUD/Label\", "
              "\"/Other/Label\"");

    // With the completed panel hidden too, the three hidden retry buttons tie.
    engine->FindObject("CompletedPanel")->SetActive(false);
    const app::ObjectLookup retry = app::ResolveObject(*engine, "RetryButton");
    EXPECT_TRUE(retry.ambiguous);
    EXPECT_EQ(retry.error,
              "\"RetryButton\" is ambiguous: 3 hidden objects match: "
              "\"/LevelScreens/GameOverPanel/RetryButton\", "
              "\"/LevelScreens/CompletedPanel/RetryButton\", "
              "\"/LevelScreens/ArrowsOverPanel/RetryButton\"");
    EXPECT_EQ(PathOf("CompletedPanel/RetryButton"), "/LevelScreens/CompletedPanel/RetryButton");

    // An object on its way out is no longer a candidate.
    engine->Destroy(*engine->FindObject("Other"));
    EXPECT_EQ(PathOf("Label"), "/HUD/Label");
}

TEST_F(ObjectPathsTest, ALongTieListsSomeCandidatesAndCountsTheRest) {
    SceneObject& shelf = Make("Shelf");
    for (int i = 0; i < 11; ++i) Make("Bottle", &shelf);
    const std::string error = app::ResolveObject(*engine, "Shelf/Bottle").error;
    EXPECT_NE(error.find("11 showing objects match: \"/Shelf/Bottle\", "), std::string::npos)
        << error;
    EXPECT_NE(error.find(" and 3 more"), std::string::npos) << error;
}

}  // namespace
