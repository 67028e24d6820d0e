// Every localised text of the game, laid out in the widget that shows it, in all twenty
// languages: it fits the widget without an ellipsis, and its lines begin and end only where its
// script allows. The widgets are the shipped ones: the menu scene (with its settings panel and
// loading overlay), a level's screens and touch controls, and the house advert's card.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Types.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/render/text/LineBreaker.h"
#include "platform/engine/render/text/Utf8.h"
#include "platform/engine/services/HouseAds.h"
#include "platform/engine/ui/CsvParser.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Localisation.h"
#include "platform/engine/ui/UiSystem.h"
#include "tests/content/ContentFiles.h"

namespace contenttest {
namespace {

using namespace engine;

/// Keys of the table that no widget shows yet (texts of screens still to come); the test
/// checks that none of them is shown, so the list cannot go stale.
const std::set<std::string> kShownByNoWidget = {
    "button.play",
    "menu.level",
    "menu.level_number",
    "menu.locked",
    "arrows_over.watch_video",
    "arrows_over.get_arrows",
    "gem.none_hint",
};

/// Scenes that hold every screen of the game between them.
constexpr const char* kScenes[] = {"Menu", "L1"};

// Characters no line may begin with: closing punctuation, Japanese small kana and the
// prolonged sound mark, Thai vowels that follow their consonant, Thai marks and repeaters.
constexpr std::u32string_view kNeverBegins =
    U")]}»›”’!?.,;:%…、。，．：；！？）」』】〕〉》ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々"
    U"ะัาำิีึืฺุู็่้๊๋์ํๅๆฯ";
// Characters no line may end with: opening punctuation and Thai vowels written before their
// consonant.
constexpr std::u32string_view kNeverEnds = U"([{«‹“‘（「『【〔〈《เแโใไ";

/// Whether the language sets its words apart with spaces (so lines break only after them).
bool Spaced(std::string_view tag) {
    return tag != "ja" && tag != "th" && tag.substr(0, 2) != "zh";
}

char32_t CharAt(std::string_view text, size_t at) {
    return DecodeUtf8(text, at).code;
}

char32_t CharBefore(std::string_view text, size_t at) {
    size_t start = at - 1;
    while (start > 0 && (static_cast<uint8_t>(text[start]) & 0xC0) == 0x80) --start;
    return CharAt(text, start);
}

std::vector<std::string> TableKeys() {
    std::ifstream in(ContentRoot() + "/localisation.csv", std::ios::binary);
    std::stringstream csv;
    csv << in.rdbuf();
    std::vector<std::string> keys;
    const std::vector<CsvRow> rows = ParseCsv(csv.str(), "localisation.csv");
    for (size_t i = 1; i < rows.size(); ++i) keys.push_back(rows[i].fields[0]);
    return keys;
}

std::unique_ptr<Engine> MakeEngine() {
    app::RegisterAllTypes();
    EngineOptions options;
    options.contentRoot = ContentRoot();
    options.clock = std::make_unique<ManualClock>(1.0 / 60);
    auto e = std::make_unique<Engine>(std::move(options));
    app::ConfigureHeadlessPlatform(*e, 1280, 720);
    return e;
}

/// Brings every label of the scene to life and to full view, as its screen shows it: its
/// object and every ancestor active, every widget on the way opaque. No frame runs after
/// this, so no panel manager hides its panel again.
std::vector<Label*> ShowEveryLabel(Engine& engine) {
    std::vector<Label*> labels;
    for (SceneObject* root : engine.ActiveScene().Roots()) {
        for (Label* label : root->GetComponentsInChildren<Label>(true)) labels.push_back(label);
    }
    for (Label* label : labels) {
        for (Transform* t = &label->GetTransform(); t; t = t->Parent()) {
            t->Object().SetActive(true);
            if (auto* widget = t->Object().GetComponent<Widget>()) {
                widget->alpha = 1;
                widget->SetEnabled(true);
            }
        }
    }
    return labels;
}

/// What was wrong with how a label shows its text, or empty.
std::string Fault(const Label& label, std::string_view tag) {
    const TextLayout& laid = label.LaidOutText();
    const float scale = UiSystem::Get().Scale();
    const Rect& box = label.Layout().rect;
    const std::string_view text = label.text;
    std::ostringstream fault;
    if (!label.Layout().placed) fault << " not laid out (hidden?);";
    if (label.Ellipsised()) fault << " cut with an ellipsis;";
    if (laid.width > box.width * scale + 0.5f) {
        fault << " " << laid.width / scale << " px wide in a box of " << box.width << ";";
    }
    if (laid.height > box.height * scale + 0.5f) {
        fault << " " << laid.height / scale << " px tall in a box of " << box.height << ";";
    }
    if (laid.forcedBreaks > 0) fault << " a word broken between its letters;";
    if (label.MissingGlyphs() > 0) fault << " " << label.MissingGlyphs() << " missing glyphs;";
    std::vector<uint32_t> allowed;
    SharedLineBreaker().FindBreaks(text, tag, allowed);
    for (size_t i = 1; i < laid.lines.size(); ++i) {
        const uint32_t at = laid.lines[i].begin;
        if (at == 0 || text[at - 1] == '\n') continue;
        size_t end = at;
        while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
        const std::string where =
            "\"" + std::string(text.substr(0, at)) + "|" + std::string(text.substr(at)) + "\"";
        if (std::find(allowed.begin(), allowed.end(), at) == allowed.end()) {
            fault << " a line begins where the line breaker allows none: " << where << ";";
        }
        if (kNeverBegins.find(CharAt(text, at)) != std::u32string_view::npos) {
            fault << " a line begins with a character that may not begin one: " << where << ";";
        }
        if (end > 0 && kNeverEnds.find(CharBefore(text, end)) != std::u32string_view::npos) {
            fault << " a line ends with a character that may not end one: " << where << ";";
        }
        if (Spaced(tag) && end == at && text[at - 1] != '-') {
            fault << " a line begins inside a word: " << where << ";";
        }
    }
    return fault.str();
}

class LocalisedTextTest : public ::testing::Test {
protected:
    /// Lays every live label out in each language and records what is wrong.
    void CheckInEveryLanguage(Engine& engine, const std::vector<Label*>& labels,
                              const std::string& where) {
        Localisation& localisation = engine.Service<Localisation>();
        UiSystem& ui = engine.Service<UiSystem>();
        for (const std::string& language : localisation.KnownLanguages()) {
            ASSERT_TRUE(localisation.Select(language));
            ui.BuildDrawList();
            const std::string_view tag = Localisation::TagOf(language);
            for (const Label* label : labels) {
                if (label->text.empty()) continue;
                if (!label->key.empty()) shownKeys_.insert(label->key);
                const std::string fault = Fault(*label, tag);
                if (fault.empty()) continue;
                ADD_FAILURE() << where << ": widget " << label->Object().Path() << ", key "
                              << (label->key.empty() ? "(none, text \"" + label->text + "\")"
                                                     : label->key)
                              << ", " << language << ": \"" << label->text << "\":" << fault;
            }
        }
    }

    std::set<std::string> shownKeys_;
};

TEST_F(LocalisedTextTest, EveryTextFitsItsWidgetAndBreaksWhereItsScriptAllowsInEveryLanguage) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        auto engine = MakeEngine();
        LogCapture capture;
        engine->StartScene(scene);
        engine->RunFrames(2);
        const std::vector<Label*> labels = ShowEveryLabel(*engine);
        CheckInEveryLanguage(*engine, labels, scene);
        // The level-completed message has a second text, after the last level: the same widget
        // shows it.
        std::vector<Label*> lastLevel;
        for (Label* label : labels) {
            if (label->key != "panel.completed.message") continue;
            label->key = "panel.completed.message_last";
            label->Relabel();
            lastLevel.push_back(label);
        }
        CheckInEveryLanguage(*engine, lastLevel, scene);
        for (const std::string& e : capture.Errors()) ADD_FAILURE() << e;
    }

    // The house advert's card, both of its promotions, counting down and then closable.
    auto engine = MakeEngine();
    engine->StartScene("Menu");
    double wall = 0;
    HouseAds ads(AdSettings{}, 1, nullptr, [&] { return wall; });
    Localisation& localisation = engine->Service<Localisation>();
    for (const std::string& language : localisation.KnownLanguages()) {
        localisation.Select(language);
        for (int card = 0; card < 2; ++card) {
            ads.Show("video", nullptr);
            ASSERT_TRUE(ads.CardShowing());
            SceneObject* root = engine->FindObject(std::string(HouseAds::kCardName), true);
            ASSERT_NE(root, nullptr);
            const std::vector<Label*> labels = root->GetComponentsInChildren<Label>(true);
            for (const bool counting : {true, false}) {
                if (!counting) wall += 1000;
                ads.Tick();
                engine->Service<UiSystem>().BuildDrawList();
                const std::string countdown = localisation.Format(
                    "advert.close_in", static_cast<int>(std::ceil(ads.SecondsUntilClosable())));
                for (const Label* label : labels) {
                    // The close button's label shows its text by code.
                    std::string key = label->key;
                    if (key.empty() && label->text == countdown) key = "advert.close_in";
                    if (key.empty() && label->text == localisation.Get("button.close")) {
                        key = "button.close";
                    }
                    if (!key.empty()) shownKeys_.insert(key);
                    const std::string fault = Fault(*label, Localisation::TagOf(language));
                    if (fault.empty()) continue;
                    ADD_FAILURE() << "advert card: widget " << label->Object().Path() << ", key "
                                  << (key.empty() ? "(none)" : key) << ", " << language << ": \""
                                  << label->text << "\":" << fault;
                }
            }
            ads.Close();
            engine->RunFrames(1);
        }
    }

    for (const std::string& key : TableKeys()) {
        if (kShownByNoWidget.count(key)) {
            EXPECT_EQ(shownKeys_.count(key), 0u)
                << key << " is shown now: take it off the list of keys no widget shows";
        } else {
            EXPECT_EQ(shownKeys_.count(key), 1u) << "no widget of the game shows " << key;
        }
    }
}

}  // namespace
}  // namespace contenttest
