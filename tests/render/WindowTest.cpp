// The window's own contract without pixels: refusing cleanly without a display, size options,
// and screenshots refused by the null renderer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/Window.h"
#include "tests/render/RenderTestSupport.h"

namespace rendertest {
namespace {

/// Unsets an environment variable for the life of the object.
class UnsetEnv {
public:
    // Takes a copy of the value before unsetting, because the pointer from getenv may dangle once
    // the environment changes. The name is kept as a bare pointer and read again in the
    // destructor, so it must outlive the object, as a string literal does.
    explicit UnsetEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
        unsetenv(name);
    }
    ~UnsetEnv() {
        // A variable that was absent stays absent, while one set to an empty string comes back
        // empty, since the optional tells the two apart.
        if (saved_) setenv(name_, saved_->c_str(), 1);
    }
    // A copy would restore the variable a second time, possibly over a later change.
    UnsetEnv(const UnsetEnv&) = delete;
    UnsetEnv& operator=(const UnsetEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(Render, WindowWithoutADisplayFailsWithAMessageNamingTheWayOut) {
    // SDL_VIDEODRIVER goes too, because a driver chosen there, such as SDL's offscreen one, could
    // open a window with no display. The three guards restore the variables when the test ends.
    UnsetEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    WindowOptions options;
    options.hidden = true;
    const Window::OpenResult opened = Window::Open(options);
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.window, nullptr);
    EXPECT_NE(opened.error.find("no display"), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find("--headless --autoplay"), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find("xvfb-run"), std::string::npos) << opened.error;
}

TEST(Render, WindowSizeOptionParsesWidthByHeight) {
    struct Case {
        const char* text;
        std::optional<std::pair<int, int>> expected;
    };
    // Either case of the x separates the numbers. A zero, a missing height, a stray letter, a
    // third number or a sign makes the whole text invalid, with no partial result.
    const Case cases[] = {{"1280x720", std::pair{1280, 720}},
                          {"320X180", std::pair{320, 180}},
                          {"1280", std::nullopt},
                          {"0x720", std::nullopt},
                          {"1280x", std::nullopt},
                          {"12a0x720", std::nullopt},
                          {"1280x720x2", std::nullopt},
                          {"-5x10", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(WindowOptions::ParseSize(c.text), c.expected) << c.text;
}

TEST(Render, ScreenshotWithoutPixelsIsRefusedWithAnErrorLine) {
    auto engine = MakeEngine();
    // Capturing starts after the engine is made, so start-up lines stay out of the count of
    // exactly one error below.
    LogCapture capture;
    engine->Frame();
    EXPECT_FALSE(RenderSystem::Get().Screenshot("/tmp/never-written.png"));
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("/tmp/never-written.png"), std::string::npos);
    EXPECT_FALSE(RenderSystem::Get().ReadPixels());
}

}  // namespace
}  // namespace rendertest
