// What every test process runs with, built into the test executables so it holds however the
// test is started (CTest, a debugger, by hand).

#include <cstdlib>

namespace {

// There is no sound card on a build machine: OpenAL's null driver stands in, unless the caller
// chose a driver.
[[maybe_unused]] const bool kAudioDriverChosen = [] {
    setenv("ALSOFT_DRIVERS", "null", 0);
    return true;
}();

}  // namespace
