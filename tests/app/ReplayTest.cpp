// Replays through the built executable: a recorded run played again prints the same watched
// values at every frame (autoplay of every first-world level, a script, a window on the steady
// clock), replays are refused when the content or the version changed (exit 1) or the file is no
// good (exit 2), and each level's last replay is kept beside the settings. The file format
// itself is checked in-process (round trip of every item, damage caught).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/ReplayFile.h"
#include "app/Script.h"
#include "app/Types.h"
#include "app/WinningShotReplay.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/engine/ui/UiTypes.h"
#include "tests/app/ExeRun.h"

namespace {

namespace fs = std::filesystem;
using apptest::ExeRun;
using apptest::RunExe;

/// A scratch folder, removed with the test.
class Scratch {
public:
    Scratch() {
        char name[] = "/tmp/arrowtime-replay-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<uint8_t> Bytes(const std::string& path) {
    auto bytes = app::ReadBytes(path);
    return bytes ? *bytes : std::vector<uint8_t>{};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string error;
    ASSERT_TRUE(app::WriteBytes(path, bytes, error)) << error;
}

/// The watch lines of a run's output (other lines, a shot's or the outcome, left out).
std::vector<std::string> WatchLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"values\"") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

/// Every frame's values: the clocks, the level's state and the arrow's flight.
std::string FrameWatches(const std::string& level) {
    return "--every 0.000001 --watch time.game --watch time.scale --watch FPSPlayer.targets "
           "--watch Weapon.bulletsLeft --watch LookController.pitch --watch settings." +
           level +
           " --watch LevelCompletedPanel:active --watch ArrowObject#0:position "
           "--watch ArrowObject#0:rotation --watch LookController.yaw";
}

/// The stored replay as the game reads it.
app::Replay Decoded(const std::string& path) {
    auto decoded = app::DecodeReplay(Bytes(path), path);
    if (auto* error = std::get_if<app::ReplayError>(&decoded)) {
        ADD_FAILURE() << error->text;
        return {};
    }
    return std::get<app::Replay>(std::move(decoded));
}

/// Records `args` to a file, replays it with the same watches, and expects the same values at
/// every frame; returns the recording run's watch lines.
std::vector<std::string> RecordAndReplay(const Scratch& dir, const std::string& args,
                                         const std::string& watches) {
    const std::string file = dir / "run.replay";
    const ExeRun recorded = RunExe("--headless " + args + " --record " + file + " " + watches);
    EXPECT_EQ(recorded.status, 0) << recorded.err;
    const ExeRun replayed = RunExe("--headless --replay " + file + " " + watches);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    const std::vector<std::string> expected = WatchLines(recorded.out);
    const std::vector<std::string> got = WatchLines(replayed.out);
    EXPECT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i) {
        if (got[i] != expected[i]) {
            ADD_FAILURE() << "first difference at watch line " << i << ":\n recorded "
                          << expected[i] << "\n replayed " << got[i];
            break;
        }
    }
    // A replay recorded again is the same file byte for byte: it saw the same frames.
    const std::string again = dir / "again.replay";
    EXPECT_EQ(RunExe("--headless --replay " + file + " --record " + again).status, 0);
    EXPECT_EQ(Bytes(again), Bytes(file)) << "re-recording a replay changes it";
    return expected;
}

struct Level {
    const char* name;
    int sceneNumber;  ///< its unlock key is "L" and this
};

void PrintTo(const Level& level, std::ostream* os) {
    *os << level.name;
}

class LevelReplay : public ::testing::TestWithParam<Level> {};

TEST_P(LevelReplay, AutoplayRunReplaysFrameByFrame) {
    const Level& level = GetParam();
    const std::string unlockKey = "L" + std::to_string(level.sceneNumber);
    Scratch dir;
    const std::vector<std::string> lines = RecordAndReplay(
        dir, std::string("--scene ") + level.name + " --autoplay", FrameWatches(unlockKey));
    ASSERT_FALSE(lines.empty());
    // The same outcome: the level completed in the recording and so in its replay.
    const auto last = nlohmann::json::parse(lines.back())["values"];
    EXPECT_EQ(last["settings." + unlockKey], 1) << last;
    EXPECT_EQ(last["LevelCompletedPanel:active"], true) << last;
    // A typical level's replay is a few kB.
    EXPECT_LT(fs::file_size(dir / "run.replay"), 8000u);
}

INSTANTIATE_TEST_SUITE_P(FirstWorld, LevelReplay,
                         ::testing::Values(Level{"L1", 1}, Level{"L1-2", 2}, Level{"L1-3", 3},
                                           Level{"L1-4", 4}, Level{"L1-5", 5}, Level{"L1-6", 6},
                                           Level{"L1-7", 7}, Level{"L1-8", 8}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(Replay, ScriptedRunWithEveryKindOfInputReplaysFrameByFrame) {
    Scratch dir;
    // Keys, the mouse pointer, a finger, rig presses, clicks, the direct turns of look and aim
    // and a scene load by command: everything a script drives a run with.
    WriteText(dir / "run.script",
              "0.3 look 10 5\n"
              "0.4 pointer -1 move 0.5 0.5\n"
              "0.45 pointer 0 down 0.7 0.5\n"
              "0.5 pointer 0 move 0.65 0.55\n"
              "0.55 pointer 0 up 0.65 0.55\n"
              "0.6 key P tap\n"
              "0.9 key P tap\n"
              "1.2 aim ClayPot1 0.8\n"
              "1.3 press Fire\n"
              "2.3 release Fire\n"
              "9 key Escape tap\n"
              "10 scene L1-2\n"
              "11 aim BreakableDesctruction#0 1\n"
              "11.1 key Space down\n"
              "12.2 key Space up\n"
              "17 quit\n");
    const std::vector<std::string> lines =
        RecordAndReplay(dir, "--scene L1 --script " + dir / "run.script",
                        FrameWatches("L1") + " --watch scene.name --watch PausePanel:active");
    ASSERT_FALSE(lines.empty());
    // The script did what it says: the run ended in the second scene, and L1's pot broke.
    EXPECT_EQ(nlohmann::json::parse(lines.back())["values"]["scene.name"], "L1-2");
    bool paused = false, completed = false;
    for (const std::string& line : lines) {
        const auto values = nlohmann::json::parse(line)["values"];
        paused = paused || values["PausePanel:active"] == true;
        completed = completed || values["settings.L1"] == 1;
    }
    EXPECT_TRUE(paused && completed);
}

TEST(Replay, WindowRunOnTheSteadyClockReplaysHeadless) {
    Scratch dir;
    WriteText(dir / "run.script",
              "0.5 aim ClayPot1 1\n"
              "0.6 press Fire\n"
              "1.8 release Fire\n"
              "2.5 pointer -1 move 0.4 0.5\n"
              "2.6 pointer -1 move 0.6 0.45\n"
              "4 quit\n");
    const std::string file = dir / "window.replay";
    const std::string watches = FrameWatches("L1");
    const std::string cmd = std::string(ARROWTIME_WITH_DISPLAY " ") + ARROWTIME_EXE +
                            " --settings :memory: --scene L1 --script " + dir / "run.script" +
                            " --record " + file + " " + watches + " 2>/dev/null";
    std::string windowOut;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) windowOut.append(buf.data(), n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The window's frames took their own time: the recording holds uneven steps.
    const app::Replay replay = Decoded(file);
    EXPECT_FALSE(replay.start.fixedDt.has_value());
    std::set<double> steps;
    for (const app::ReplayFrame& frame : replay.frames) {
        for (const app::replay::Item& item : frame.items) {
            if (const auto* step = std::get_if<app::replay::Step>(&item)) steps.insert(step->dt);
        }
    }
    EXPECT_GT(steps.size(), 2u) << "the steady clock's steps should vary";

    const ExeRun replayed = RunExe("--headless --replay " + file + " " + watches);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    const std::vector<std::string> expected = WatchLines(windowOut);
    ASSERT_GT(expected.size(), 10u);
    EXPECT_EQ(WatchLines(replayed.out), expected);
}

TEST(Replay, ChangedContentIsRefusedAndUnchangedContentPlays) {
    Scratch dir;
    const fs::path content = dir.Path() / "content";
    fs::copy(ARROWTIME_SOURCE_DIR "/content", content,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const std::string file = dir / "L1.replay";
    const std::string base = "--headless --content " + content.string();
    ASSERT_EQ(RunExe(base + " --scene L1 --autoplay --record " + file).status, 0);
    // Content copied elsewhere is the same content.
    EXPECT_EQ(RunExe(base + " --replay " + file).status, 0);

    // One number of the level's scene changes: the recorded run may no longer be what it shows.
    const fs::path scene = content / "scenes" / "L1.json";
    std::string text;
    {
        std::ifstream in(scene);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_NE(text.find("0.5"), std::string::npos);
    text.replace(text.find("0.5"), 3, "0.7");
    WriteText(scene.string(), text);
    const ExeRun changed = RunExe(base + " --replay " + file + " --watch time.real");
    EXPECT_EQ(changed.status, 1) << changed.err;
    EXPECT_NE(changed.err.find("other content"), std::string::npos) << changed.err;
    EXPECT_EQ(changed.out, "") << "nothing of the wrong shot is played";
}

TEST(Replay, ReplayOfAnotherVersionIsRefused) {
    Scratch dir;
    const std::string file = dir / "L1.replay";
    ASSERT_EQ(RunExe("--headless --scene L1 --frames 30 --record " + file).status, 0);
    app::Replay replay = Decoded(file);
    ASSERT_EQ(replay.start.version, ARROWTIME_VERSION);
    replay.start.version = "0.0.1";
    // The frames re-encoded as they were.
    std::vector<uint8_t> records;
    app::StepState steps;
    uint64_t next = 0;
    for (const app::ReplayFrame& frame : replay.frames) {
        app::EncodeVarint(frame.index - next, records);
        next = frame.index + 1;
        for (const auto& item : frame.items) app::EncodeItem(item, steps, records);
        records.push_back(app::kEndOfFrame);
    }
    WriteBytes(file, app::EncodeReplay(replay.start, replay.frameCount, records));
    const ExeRun run = RunExe("--headless --replay " + file);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("0.0.1"), std::string::npos) << run.err;
}

TEST(Replay, DamagedTruncatedOrForeignFilesAreClearErrors) {
    Scratch dir;
    const std::string good = dir / "good.replay";
    ASSERT_EQ(RunExe("--headless --scene L1 --autoplay --record " + good).status, 0);
    const std::vector<uint8_t> bytes = Bytes(good);
    ASSERT_GT(bytes.size(), 100u);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    std::vector<uint8_t> flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x20;
    const std::vector<Case> cases = {
        {"empty", {}, "does not start as a replay"},
        {"a text file", {'#', ' ', 'n', 'o', 't', '\n'}, "does not start as a replay"},
        {"only the magic", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9), "cut short"},
        {"cut in the start", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40), "cut short"},
        {"cut in the frames", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2),
         "cut short"},
        {"last byte missing", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), "cut short"},
        {"a byte changed", flipped, "damaged"},
    };
    for (const Case& c : cases) {
        const std::string file = dir / "bad.replay";
        WriteBytes(file, c.bytes);
        const ExeRun run = RunExe("--headless --replay " + file);
        EXPECT_EQ(run.status, 2) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
    }
    const ExeRun folder = RunExe("--headless --replay " + dir.Path().string());
    EXPECT_EQ(folder.status, 2) << folder.err;
    const ExeRun missing = RunExe("--headless --replay " + dir / "none.replay");
    EXPECT_EQ(missing.status, 2) << missing.err;
}

TEST(Replay, OptionsTheReplayHoldsAreRefused) {
    Scratch dir;
    const std::string file = dir / "L1.replay";
    ASSERT_EQ(RunExe("--headless --scene L1 --frames 10 --record " + file).status, 0);
    const std::vector<std::string> options = {"--scene L1", "--script " + file, "--autoplay",
                                              "--seed 3",   "--dt 0.01",        "--settings x"};
    for (const std::string& option : options) {
        for (const std::string mode : {"--headless", ""}) {
            const ExeRun run = RunExe(mode + " --replay " + file + " " + option);
            EXPECT_EQ(run.status, 2) << mode << " " << option << ": " << run.err;
            const std::string name = option.substr(0, option.find(' '));
            EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
        }
    }
    // The part of a replay a window shows: only with a replay, only in a window, in order.
    const std::vector<std::string> parts = {
        "--scene L1 --from 1", "--scene L1 --until 2", "--headless --replay " + file + " --from 1",
        "--replay " + file + " --from 3 --until 2", "--replay " + file + " --from -1"};
    for (const std::string& line : parts) {
        const ExeRun run = RunExe(line);
        EXPECT_EQ(run.status, 2) << line << ": " << run.err;
        EXPECT_TRUE(run.err.find("--from") != std::string::npos ||
                    run.err.find("--until") != std::string::npos)
            << line << ": " << run.err;
    }
    const ExeRun unwritable = RunExe("--headless --scene L1 --record /nonexistent/x.replay");
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.err.find("--record"), std::string::npos) << unwritable.err;
}

TEST(Replay, ReplayRunsExactlyTheRecordedFramesUnlessToldOtherwise) {
    Scratch dir;
    const std::string file = dir / "L1.replay";
    ASSERT_EQ(RunExe("--headless --scene L1 --frames 137 --dt 0.02 --record " + file).status, 0);
    const auto lastFrame = [&](const std::string& extra) {
        const ExeRun run = RunExe("--headless --replay " + file + " --watch time.real " + extra);
        EXPECT_EQ(run.status, 0) << run.err;
        const auto lines = WatchLines(run.out);
        return lines.empty() ? nlohmann::json() : nlohmann::json::parse(lines.back());
    };
    const nlohmann::json exact = lastFrame("");
    EXPECT_EQ(exact["frame"], 137);
    // The recorded frame step, not the default one.
    EXPECT_DOUBLE_EQ(exact["values"]["time.real"].get<double>(), 137 * 0.02);
    EXPECT_EQ(lastFrame("--frames 200")["frame"], 200);
    EXPECT_EQ(lastFrame("--seconds 1")["frame"], 50);
}

TEST(Replay, EachLevelsLastReplayIsKeptBesideTheSettings) {
    Scratch dir;
    const std::string settings = dir / "settings.db";
    const std::string watches = "--watch FPSPlayer.targets --watch time.game";
    const ExeRun played =
        RunExe("--headless --settings " + settings + " --scene L1-3 --autoplay " + watches);
    ASSERT_EQ(played.status, 0) << played.err;
    const std::string kept = dir / "replays/L1-3.replay";
    ASSERT_TRUE(fs::exists(kept));
    const ExeRun replayed = RunExe("--headless --replay " + kept + " " + watches);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(WatchLines(replayed.out), WatchLines(played.out));

    // A later run of the level replaces it; a run in the menu keeps none.
    const auto before = Bytes(kept);
    ASSERT_EQ(RunExe("--headless --settings " + settings + " --scene L1-3 --frames 60").status, 0);
    EXPECT_NE(Bytes(kept), before);
    EXPECT_EQ(Decoded(kept).frameCount, 60u);
    ASSERT_EQ(RunExe("--headless --settings " + settings + " --scene Menu --frames 30").status, 0);
    EXPECT_FALSE(fs::exists(dir / "replays/Menu.replay"));
}

// --- The file format, in-process ---

TEST(ReplayFormat, EveryItemSurvivesTheRoundTrip) {
    namespace q = engine::queued;
    using namespace app::replay;
    app::ReplayStart start;
    start.version = "9.9";
    start.contentHash = 0x0123456789abcdefull;
    start.scene = "L1-4";
    start.seed = 77;
    start.width = 800;
    start.height = 600;
    start.settings = {{"L1", {engine::StoredSettings::Kind::Int, -5, 0, ""}},
                      {"Volume", {engine::StoredSettings::Kind::Float, 0, 0.25f, ""}},
                      {"Lang", {engine::StoredSettings::Kind::String, 0, 0, "th"}}};
    const std::vector<std::vector<Item>> frames = {
        {Step{1.0 / 60}, Scale{0.2f}, Look{-12.5f, 3.25f}},
        {Step{0.016666667}, ScreenSize{1024, 768}, Scene{"Menu"}},
        {Step{0.0123}, q::Event{q::Key{32, true}},
         q::Event{q::MouseButtonChange{engine::MouseButton::Right, false, engine::Vec2(3, 4)}},
         q::Event{q::MouseButtonChange{engine::MouseButton::Left, true, std::nullopt}},
         q::Event{q::MouseMotion{engine::Vec2(10, 20), std::nullopt}},
         q::Event{q::MouseMotion{std::nullopt, engine::Vec2(-1.5f, 2)}},
         q::Event{q::MouseWheel{engine::Vec2(0, -3)}},
         q::Event{q::PointerChange{201, engine::PointerPhase::Up, engine::Vec2(5, 6)}},
         q::Event{q::Finger{-7, 123456789012ll, engine::PointerPhase::Move, engine::Vec2(1, 2)}},
         q::Event{q::PadConnection{-1, true}},
         q::Event{q::PadButton{4, engine::GamepadButton::Start, true}},
         q::Event{q::PadAxis{4, engine::GamepadAxis::RightTrigger, 0.75f}},
         q::Event{q::ReleaseAll{}}},
    };
    std::vector<uint8_t> records;
    app::StepState steps;
    // Quiet frames between the records: 0, 3 and 1, then 2 at the end.
    const uint64_t quiet[] = {0, 3, 1};
    for (size_t i = 0; i < frames.size(); ++i) {
        app::EncodeVarint(quiet[i], records);
        for (const Item& item : frames[i]) app::EncodeItem(item, steps, records);
        records.push_back(app::kEndOfFrame);
    }
    const uint64_t count = 3 + 0 + 3 + 1 + 2;
    auto decoded = app::DecodeReplay(app::EncodeReplay(start, count, records), "test");
    ASSERT_TRUE(std::holds_alternative<app::Replay>(decoded))
        << std::get<app::ReplayError>(decoded).text;
    const app::Replay& r = std::get<app::Replay>(decoded);
    EXPECT_EQ(r.start.version, start.version);
    EXPECT_EQ(r.start.contentHash, start.contentHash);
    EXPECT_EQ(r.start.scene, start.scene);
    EXPECT_EQ(r.start.seed, start.seed);
    EXPECT_EQ(r.start.width, 800);
    EXPECT_EQ(r.start.height, 600);
    EXPECT_FALSE(r.start.fixedDt.has_value());
    ASSERT_EQ(r.start.settings.size(), 3u);
    EXPECT_EQ(r.start.settings[0].entry.i, -5);
    EXPECT_EQ(r.start.settings[1].entry.f, 0.25f);
    EXPECT_EQ(r.start.settings[2].entry.s, "th");
    EXPECT_EQ(r.frameCount, count);
    // The frames that hold something, where the quiet ones before them put them.
    ASSERT_EQ(r.frames.size(), frames.size());
    const uint64_t at[] = {0, 4, 6};
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(r.frames[i].index, at[i]);
        ASSERT_EQ(r.frames[i].items.size(), frames[i].size()) << "frame " << at[i];
        for (size_t j = 0; j < frames[i].size(); ++j) {
            // Encoding again gives the same bytes: every field came back.
            std::vector<uint8_t> want, got;
            app::StepState a, b;
            app::EncodeItem(frames[i][j], a, want);
            app::EncodeItem(r.frames[i].items[j], b, got);
            EXPECT_EQ(got, want) << "frame " << at[i] << " item " << j;
        }
    }
    // Steps come back as the very doubles they were.
    EXPECT_EQ(std::get<Step>(r.frames[0].items[0]).dt, 1.0 / 60);
    EXPECT_EQ(std::get<Step>(r.frames[2].items[0]).dt, 0.0123);
}

TEST(ReplayFormat, ValuesNoRunMakesAreRefusedEvenWithAGoodChecksum) {
    app::ReplayStart start;
    start.version = "1";
    start.fixedDt = 1.0 / 60;
    struct Case {
        const char* name;
        std::vector<uint8_t> record;  ///< one frame's record
        uint64_t frames;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"unknown item", {0, 99, 0}, 1, "item 99"},
        {"more frames than counted", {0, 0, 0, 0}, 1, "more frames"},
        {"quiet frames past the count", {5, 0}, 3, "more frames"},
        {"pointer phase", {0, 20, 2, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, "pointer phase"},
        {"mouse button", {0, 17, 9, 1, 0, 0}, 1, "mouse button"},
        {"pad axis", {0, 24, 0, 40, 0, 0, 0, 0, 0}, 1, "pad axis"},
        {"screen size", {0, 4, 0, 2, 0}, 1, "screen width"},
        {"record cut", {0, 16, 2}, 1, "ends in the middle"},
    };
    for (const Case& c : cases) {
        auto decoded = app::DecodeReplay(app::EncodeReplay(start, c.frames, c.record), "x");
        ASSERT_TRUE(std::holds_alternative<app::ReplayError>(decoded)) << c.name;
        const app::ReplayError& error = std::get<app::ReplayError>(decoded);
        EXPECT_EQ(error.status, 2) << c.name;
        EXPECT_NE(error.text.find(c.says), std::string::npos) << c.name << ": " << error.text;
    }
}

}  // namespace

namespace {

/// Every stored key and value of a settings file, as text.
std::map<std::string, std::string> StoredValues(const std::string& path) {
    engine::StoredSettings store(path);
    std::map<std::string, std::string> values;
    for (const std::string& key : store.Keys()) {
        const auto e = store.Find(key);
        values[key] = !e                                               ? "?"
                      : e->kind == engine::StoredSettings::Kind::Int   ? std::to_string(e->i)
                      : e->kind == engine::StoredSettings::Kind::Float ? std::to_string(e->f)
                                                                       : "\"" + e->s + "\"";
    }
    return values;
}

/// A window run of L1 that breaks the pot, when `replay` clicks the completed panel's "Replay",
/// and then goes on to the next level with the panel's "Next"; its watch lines, its settings'
/// stored values and the programs it started (traced, so that a second process of the game
/// shows).
struct PanelRun {
    std::vector<nlohmann::json> lines;
    std::map<std::string, std::string> stored;
    std::vector<std::string> started;
    /// The run's error lines about the replay (none when it came back as it was left).
    std::vector<std::string> replayErrors;
};

PanelRun PlayL1InAWindow(const Scratch& dir, bool replay) {
    const std::string name = replay ? "with" : "without";
    const std::string settings = dir / (name + ".db");
    const std::string trace = dir / (name + ".trace");
    const std::string errors = dir / (name + ".err");
    WriteText(dir / "panel.script", std::string("3 aim ClayPot1 1\n"
                                                "3.1 press Fire\n"
                                                "4.5 release Fire\n") +
                                        (replay ? "18 click ReplayButton\n" : "") +
                                        "20 click NextButton\n"
                                        "24 quit\n");
    // The leak check stops every thread to look, which a traced process cannot do.
    const std::string cmd =
        std::string("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ") +
        ARROWTIME_WITH_DISPLAY " strace -f -qq --seccomp-bpf -e trace=execve,execveat -o " + trace +
        " " + ARROWTIME_EXE + " --settings " + settings + " --scene L1 --script " +
        dir / "panel.script" +
        " --watch time.scale --watch time.game --watch LevelCompletedPanel:active "
        "--watch settings.L1 --watch scene.name --every 0.1 2>" +
        errors;
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    PanelRun run;
    if (!p) return run;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const std::string& line : WatchLines(out))
        run.lines.push_back(nlohmann::json::parse(line));
    run.stored = StoredValues(settings);
    std::ifstream err(errors);
    for (std::string line; std::getline(err, line);) {
        if (line.find("Replay") != std::string::npos) run.replayErrors.push_back(line);
    }
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const size_t call = line.find("execve(\"");
        // Only programs that started: a search along the path fails for the names it tries.
        if (call == std::string::npos || line.find("= 0") == std::string::npos) continue;
        const size_t from = call + 8;
        run.started.push_back(line.substr(from, line.find('"', from) - from));
    }
    return run;
}

}  // namespace

TEST(Replay, PanelsReplayShowsTheWinningShotAndStoresNothing) {
    Scratch dir;
    const PanelRun without = PlayL1InAWindow(dir, false);
    const PanelRun with = PlayL1InAWindow(dir, true);
    ASSERT_FALSE(without.lines.empty());
    ASSERT_FALSE(with.lines.empty());

    // One process: the game started once and no other copy of it (nor anything else that ran).
    const std::string exe = fs::canonical(ARROWTIME_EXE).string();
    EXPECT_EQ(with.started, std::vector<std::string>{exe});
    EXPECT_EQ(without.started, std::vector<std::string>{exe});

    // The replay's lines (its watches follow the run's) start again from an early frame of the
    // level and end where the panel opened; the run's own lines go on after them.
    size_t start = 0;
    uint64_t before = 0;
    for (size_t i = 0; i < with.lines.size() && !start; ++i) {
        const uint64_t frame = with.lines[i]["frame"].get<uint64_t>();
        if (i > 0 && frame < before) start = i;
        before = std::max(before, frame);
    }
    ASSERT_GT(start, 0u) << "no replay was shown";
    const nlohmann::json& left = with.lines[start - 1]["values"];
    EXPECT_EQ(left["LevelCompletedPanel:active"], true) << "the replay was asked on the panel";
    size_t end = start;
    while (end < with.lines.size() && with.lines[end]["frame"].get<uint64_t>() <= before) ++end;
    bool bulletTime = false;
    for (size_t i = start; i < end; ++i)
        bulletTime = bulletTime || with.lines[i]["values"]["time.scale"].get<double>() < 0.5;
    EXPECT_TRUE(bulletTime) << "the shot's action camera in bullet time";
    EXPECT_EQ(with.lines[start]["values"]["LevelCompletedPanel:active"], false);
    EXPECT_EQ(with.lines[end - 1]["values"]["LevelCompletedPanel:active"], true)
        << "the replay goes on to the panel";

    // Back at the panel as it was: the same level, completed, time standing still at the same
    // game time.
    ASSERT_LT(end, with.lines.size()) << "the run goes on after the replay";
    const nlohmann::json& back = with.lines[end]["values"];
    for (const char* key :
         {"LevelCompletedPanel:active", "time.scale", "time.game", "settings.L1", "scene.name"})
        EXPECT_EQ(back[key], left[key]) << key;

    // The run made again was compared with the one left, state and stored values: no error.
    EXPECT_EQ(with.replayErrors, std::vector<std::string>{});

    // The panel's "Next" works after it, as without it.
    EXPECT_EQ(with.lines.back()["values"]["scene.name"], "L1-2");
    EXPECT_EQ(without.lines.back()["values"]["scene.name"], "L1-2");
    // Nothing stored changed for it: the same values as the run that did not ask for it.
    EXPECT_EQ(with.stored, without.stored);
}

namespace {

/// The part of the run the panel's "Replay" would show, after `script` ran for `seconds` on the
/// fixed 1/60 s clock from L1, as a window run notes it frame by frame.
std::optional<std::pair<double, double>> ShownPartOf(const std::string& script, double seconds) {
    app::RegisterAllTypes();
    app::UseHeadlessSound();
    engine::PlatformServices::SetStartOptions({engine::ServiceMode::Recording});
    engine::EngineOptions eo;
    eo.contentRoot = ARROWTIME_SOURCE_DIR "/content";
    engine::Engine engine(std::move(eo));
    app::ConfigureHeadlessPlatform(engine, 1280, 720);
    engine.StartScene("L1");
    std::istringstream in(script);
    app::ScriptRunner runner(app::ParseScript(in));
    app::AddScriptCommands(runner);
    app::WinningShotReplay shot;
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int frame = 1; frame <= frames && !runner.Error(); ++frame) {
        runner.BeforeFrame(engine, frame / 60.0);
        engine.Frame();
        shot.AfterFrame(engine);
    }
    EXPECT_FALSE(runner.Error()) << *runner.Error();
    return shot.ShownPart();
}

}  // namespace

// What "Replay" shows: from half a second before the release of the shot that won the level on
// screen (the level's last one before its panel, not a shot of an earlier level of the run) up
// to the panel; nothing while the level is not won.
TEST(WinningShot, ShownFromJustBeforeTheLastReleaseToThePanel) {
    const std::string l1 = "3 aim ClayPot1 1\n3.1 press Fire\n4.5 release Fire\n";
    struct Case {
        const char* name;
        std::string script;
        double seconds;
        std::optional<double> release;  ///< the winning release, s; none: nothing to show
    };
    const std::vector<Case> cases = {
        {"L1 won", l1, 16, 4.5},
        {"L1 not won yet", l1, 6, std::nullopt},
        {"a weak shot", "3 aim ClayPot1 0.3\n3.1 press Fire\n3.4 release Fire\n", 16, 3.4},
        // The next level is first seen before its panel has hidden itself.
        {"the second level of the run",
         l1 + "16 click NextButton\n22 aim ClayPot1 1\n22.1 press Fire\n23.5 release Fire\n"
              "33 aim Bottle1 1\n33.1 press Fire\n34.5 release Fire\n",
         48, 34.5},
        {"the second level not won yet", l1 + "16 click NextButton\n", 24, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto part = ShownPartOf(c.script, c.seconds);
        ASSERT_EQ(part.has_value(), c.release.has_value()) << c.name;
        if (!part) continue;
        // The release is seen at the end of the frame it is made in.
        EXPECT_NEAR(part->first, *c.release - app::WinningShotReplay::kLeadIn, 1.5 / 60) << c.name;
        EXPECT_GT(part->second, *c.release + 1) << c.name << ": the break and the panel after it";
        EXPECT_LT(part->second, c.seconds) << c.name;
    }
}

namespace {

engine::AdSettings UncappedAds() {
    engine::AdSettings s;
    s.minIntervalSeconds = 0;
    s.firstDelaySeconds = 0;
    s.houseLoadMinSeconds = 0.5;
    s.houseLoadMaxSeconds = 1.5;
    s.houseLoadFailChance = 0.3;
    s.houseInterstitialCountdown = 5;
    s.houseVideoCountdown = 15;
    return s;
}

}  // namespace

// A run made again from its recording gets its adverts from a network that shows nothing while
// the run is re-simulated, answers its loads as the run's own network did (same draws, cards
// and cap), and shows the game's interstitials and videos again once the run is handed back:
// the interstitial the game made before the hand-back included.
TEST(WinningShot, RunMadeAgainShowsNoAdvertUntilHandedBackAndThenShowsThem) {
    engine::RegisterUiTypes();
    double now = 0, wall = 0;
    app::ResimulatedAds* made = nullptr;
    engine::ServiceOptions so;
    so.ads = [&](const engine::AdSettings&) -> std::unique_ptr<engine::TimedAdNetwork> {
        auto ads = std::make_unique<app::ResimulatedAds>(
            UncappedAds(), 3, [&now] { return now; }, [&wall] { return wall; });
        made = ads.get();
        return ads;
    };
    engine::PlatformServices::SetStartOptions(so);
    engine::EngineOptions eo;
    eo.contentRoot = ARROWTIME_SOURCE_DIR "/tests/services/content";
    auto engine = std::make_unique<engine::Engine>(std::move(eo));
    engine->StartScene(0);
    auto& services = engine->Service<engine::PlatformServices>();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(services.House(), made);
    // The run as its own network played it, for the draws and the cap.
    engine::HouseAds own(
        UncappedAds(), 3, [&now] { return now; }, [&wall] { return wall; });

    // Re-simulating: loads answered, shows counted, nothing put up and nothing watched.
    bool watched = false;
    std::unique_ptr<engine::Interstitial> kept;
    for (int i = 0; i < 6; ++i) {
        now = i * 10.0;
        std::unique_ptr<engine::Interstitial> ad = services.Ads().CreateInterstitial("unit");
        std::unique_ptr<engine::Interstitial> theirs = own.CreateInterstitial("unit");
        ad->LoadAd(engine::AdRequest::Default());
        theirs->LoadAd(engine::AdRequest::Default());
        now += 2;
        EXPECT_EQ(ad->IsLoaded(), theirs->IsLoaded()) << "load " << i;
        if (!ad->IsLoaded()) continue;
        ad->Show();
        EXPECT_FALSE(services.HoldsGame()) << "load " << i;
        EXPECT_FALSE(made->CardShowing()) << "load " << i;
        theirs->Show();
        ASSERT_TRUE(own.CardShowing()) << "load " << i;
        wall += 5;
        own.Close();
    }
    EXPECT_TRUE(made->Save() == own.Save());
    services.Videos().Show("video", [&watched] { watched = true; });
    wall += 100;
    made->Tick();
    EXPECT_FALSE(made->CardShowing());
    EXPECT_FALSE(watched);
    ASSERT_GT(made->CardsShown(), 0);
    // Made before the hand-back and loaded then, as the panel's interstitial is.
    now = 100;
    kept = services.Ads().CreateInterstitial("unit");
    do {
        kept->LoadAd(engine::AdRequest::Default());
        now += 2;
    } while (!kept->IsLoaded());

    made->GoLive();
    kept->Show();
    EXPECT_TRUE(made->CardShowing());
    EXPECT_TRUE(services.HoldsGame());
    wall += 5;
    made->Close();
    ASSERT_FALSE(made->CardShowing());
    services.Videos().Show("video", [&watched] { watched = true; });
    EXPECT_TRUE(services.HoldsGame());
    wall += 15;
    made->Tick();
    EXPECT_TRUE(watched);
    made->Close();
    engine.reset();
    engine::PlatformServices::SetStartOptions({});
}
