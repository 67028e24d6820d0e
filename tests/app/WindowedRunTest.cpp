// Scripts and watches in a window, through the built executable under a virtual display: a
// screenshot run replays a script (the pause panel shows where the level was at rest) and
// prints its watched values; what a window cannot take is refused before it opens.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app/ExeRun.h"

namespace {

namespace fs = std::filesystem;
using apptest::ExeRun;

/// Runs the executable in a window on a virtual display (standard error discarded).
ExeRun RunInWindow(const std::string& args) {
    const std::string cmd = std::string(ARROWTIME_WITH_DISPLAY " ") + ARROWTIME_EXE +
                            " --settings :memory: " + args + " 2>/dev/null";
    ExeRun r{-1, "", ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    /// Mean of the channels over the box of screen fractions [x0, x1] × [y0, y1] (top down).
    double MeanIn(double x0, double x1, double y0, double y1) const;
};

double Image::MeanIn(double x0, double x1, double y0, double y1) const {
    double sum = 0;
    long count = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
        for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
            for (int c = 0; c < 3; ++c) sum += rgb[(static_cast<size_t>(y) * width + x) * 3 + c];
            count += 3;
        }
    }
    return count ? sum / count : 0;
}

Image Load(const fs::path& file) {
    Image image;
    int channels = 0;
    unsigned char* pixels =
        stbi_load(file.c_str(), &image.width, &image.height, &channels, STBI_rgb);
    if (pixels) {
        image.rgb.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 3);
        stbi_image_free(pixels);
    }
    return image;
}

/// Mean absolute difference of two images of one size over a box of screen fractions.
double DifferenceIn(const Image& a, const Image& b, double x0, double x1, double y0, double y1) {
    double sum = 0;
    long count = 0;
    for (int y = static_cast<int>(y0 * a.height); y < static_cast<int>(y1 * a.height); ++y) {
        for (int x = static_cast<int>(x0 * a.width); x < static_cast<int>(x1 * a.width); ++x) {
            for (int c = 0; c < 3; ++c) {
                const size_t i = (static_cast<size_t>(y) * a.width + x) * 3 + c;
                sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
            }
            count += 3;
        }
    }
    return count ? sum / count : 0;
}

class WindowedRunTest : public ::testing::Test {
protected:
    WindowedRunTest()
        : folder(fs::temp_directory_path() /
                 ("arrowtime-windowed-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(folder);
    }
    ~WindowedRunTest() override { fs::remove_all(folder); }

    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return folder / name;
    }

    fs::path folder;
};

TEST_F(WindowedRunTest, AScriptedScreenshotShowsThePausePanelAndPrintsTheWatches) {
    const fs::path script = Write("pause.script", "0.5 press Pause\n0.6 release Pause\n");
    const std::string common = " --scene L1 --size 640x360 --at 1.2 --screenshot ";
    const ExeRun rest = RunInWindow(common + (folder / "rest.png").string());
    ASSERT_EQ(rest.status, 0);
    const ExeRun paused =
        RunInWindow(common + (folder / "paused.png").string() + " --script " + script.string() +
                    " --watch PausePanel:active --watch time.scale --every 0.5");
    ASSERT_EQ(paused.status, 0);

    // The values after the first frame, at each half second, and at the picture's frame.
    std::istringstream lines(paused.out);
    std::vector<nlohmann::json> printed;
    for (std::string line; std::getline(lines, line);)
        printed.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(printed.size(), 4u) << paused.out;
    EXPECT_EQ(printed[0]["frame"], 1);
    EXPECT_EQ(printed[1]["frame"], 30);
    EXPECT_EQ(printed[2]["frame"], 60);
    EXPECT_EQ(printed[3]["frame"], 72);
    EXPECT_EQ(printed[0]["values"]["PausePanel:active"], false);
    EXPECT_EQ(printed[3]["values"]["PausePanel:active"], true);
    EXPECT_EQ(printed[3]["values"]["time.scale"], 0);

    // The pause panel covers the middle of the screen: there the picture changes, and darkens.
    const Image atRest = Load(folder / "rest.png"), withPanel = Load(folder / "paused.png");
    ASSERT_EQ(atRest.width, 640);
    ASSERT_EQ(withPanel.width, 640);
    ASSERT_EQ(withPanel.height, atRest.height);
    EXPECT_GT(DifferenceIn(atRest, withPanel, 0.3, 0.7, 0.3, 0.7), 40);
    EXPECT_LT(withPanel.MeanIn(0.3, 0.7, 0.3, 0.7), atRest.MeanIn(0.3, 0.7, 0.3, 0.7));
}

TEST_F(WindowedRunTest, WhatAWindowCannotTakeIsRefusedWithStatusTwo) {
    const fs::path bad = Write("bad.script", "0.1 wiggle\n");
    const fs::path good = Write("good.script", "0.1 press Pause\n");
    const std::string shot = " --screenshot " + (folder / "x.png").string() + " --at 0.5";
    const std::string cases[] = {
        "--scene L1 --script " + bad.string() + shot,
        "--scene L1 --script " + (folder / "missing.script").string() + shot,
        "--scene L1 --autoplay --script " + good.string() + shot,
        "--scene L1 --watch NoSuchType.field" + shot,
        "--scene L1 --watch time.game --every 0" + shot,
        "--scene L1 --watch RetryButton:active --every 0.1" + shot,
        "--scene L1 --script " + Write("quit.script", "0.2 quit\n").string() + shot,
    };
    for (const std::string& args : cases) EXPECT_EQ(RunInWindow(args).status, 2) << args;
    EXPECT_FALSE(fs::exists(folder / "x.png"));
}

}  // namespace
