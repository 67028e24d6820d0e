// Benchmarks of the UI toolkit: a level's interface laid out and turned into a draw list.
// Budget: 0.5 ms of CPU a frame for 200 widgets with 50 labels; text is shaped again only when a
// label's text, size or language changes. A language change, which lays every label out and fits
// it, is a frame of its own and may take longer.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/ui/UiTypes.h"

namespace {

using namespace engine;

/// 150 sprites and buttons in 10 panels, and 50 labels, over a 1280 × 720 screen.
struct Interface {
    Interface() {
        RegisterUiTypes();
        EngineOptions o;
        o.clock = std::make_unique<ManualClock>(1.0 / 60.0);
        engine = std::make_unique<Engine>(std::move(o));
        engine->Service<InputSystem>().SetScreenSize(1280, 720);
        ui = &engine->Service<UiSystem>();
        for (int p = 0; p < 10; ++p) {
            SceneObject& panel = engine->CreateObject("Panel" + std::to_string(p));
            auto& back = panel.AddComponent<Sprite>();
            back.size = {300, 200};
            back.GetTransform().SetLocalPosition({-500.0f + 110 * p, 0, 0});
            for (int i = 0; i < 14; ++i) {
                SceneObject& o =
                    engine->CreateObject("W" + std::to_string(i), &panel.GetTransform());
                Widget& w = i % 2 ? static_cast<Widget&>(o.AddComponent<Button>())
                                  : o.AddComponent<Sprite>();
                w.size = {40, 30};
                w.GetTransform().SetLocalPosition({-120.0f + 18 * i, -60.0f + 8 * i, 0});
            }
            for (int l = 0; l < 5; ++l) {
                SceneObject& o =
                    engine->CreateObject("L" + std::to_string(l), &panel.GetTransform());
                auto& label = o.AddComponent<Label>();
                label.size = {260, 30};
                label.text = "Targets " + std::to_string(p * 5 + l);
                label.GetTransform().SetLocalPosition({0, 70.0f - 30 * l, 0});
                labels.push_back(&label);
            }
        }
        engine->Frame();
    }
    std::unique_ptr<Engine> engine;
    UiSystem* ui = nullptr;
    std::vector<Label*> labels;
};

// Steady state: nothing changes, so nothing is shaped again.
void BM_UiLayoutAndDrawList(benchmark::State& state) {
    Interface ui;
    const long before = ui.ui->Stats().textLayouts;
    for (auto _ : state) {
        ui.ui->UpdateLayout();
        benchmark::DoNotOptimize(ui.ui->BuildDrawList());
    }
    state.counters["widgets"] = 200;
    state.counters["reshaped_per_frame"] =
        static_cast<double>(ui.ui->Stats().textLayouts - before) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiLayoutAndDrawList);

// A HUD frame: two counters change every frame, the rest stand.
void BM_UiTwoLabelsChangeEachFrame(benchmark::State& state) {
    Interface ui;
    int n = 0;
    const long before = ui.ui->Stats().textLayouts;
    for (auto _ : state) {
        ui.labels[0]->text = std::to_string(++n);
        ui.labels[1]->text = std::to_string(n * 7);
        ui.ui->UpdateLayout();
        benchmark::DoNotOptimize(ui.ui->BuildDrawList());
    }
    state.counters["reshaped_per_frame"] =
        static_cast<double>(ui.ui->Stats().textLayouts - before) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiTwoLabelsChangeEachFrame);

// A language change: every label takes a new text that must be fitted into its box (smaller,
// on two lines or cut), as when the player picks another language in the settings.
void BM_UiFitLabelsOnLanguageChange(benchmark::State& state) {
    Interface ui;
    const char* texts[2][5] = {
        {"Regarder une vidéo", "Tentar de novo agora mesmo", "Περισσότερα παιχνίδια",
         "Το επίπεδο ολοκληρώθηκε!", "+5 flechas por una gema morada"},
        {"ดูวิดีโอ", "เล่นอีกครั้ง", "ゲームを気に入っていただけたら", "Продолжить игру сейчас",
         "+5 ลูกธนูต่ออัญมณีสีม่วง 1 เม็ด"}};
    for (Label* label : ui.labels) {
        label->size = {150, 44};
        label->shrinkToFit = true;
    }
    int language = 0;
    for (auto _ : state) {
        language ^= 1;
        for (size_t i = 0; i < ui.labels.size(); ++i) {
            ui.labels[i]->text = texts[language][i % 5] + std::string(i / 5 % 2 ? "" : " ");
        }
        ui.ui->UpdateLayout();
        benchmark::DoNotOptimize(ui.ui->BuildDrawList());
    }
    state.counters["labels"] = static_cast<double>(ui.labels.size());
}
BENCHMARK(BM_UiFitLabelsOnLanguageChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
