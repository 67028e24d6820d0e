#include "app/WinningShotReplay.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/ReplayRecorder.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "game/screens/LevelCompletionGUIManager.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

extern char** environ;

namespace app {

void WinningShotReplay::AfterFrame(engine::Engine& engine) {
    const int scene = engine.ActiveScene().Number();
    if (scene != scene_) {
        // Another scene (or the level again): nothing of the last one counts.
        scene_ = scene;
        bow_ = nullptr;
        released_.reset();
        panelOpened_.reset();
    }
    const double now = engine.Clock().real;
    if (game::FPSPlayer* player = game::FindPlayer()) {
        if (const kit::Weapon* bow = player->CurrentWeapon()) {
            if (bow != bow_) {
                bow_ = bow;
                shots_ = bow->shotsFired;
            } else if (bow->shotsFired > shots_) {
                shots_ = bow->shotsFired;
                // A shot released after the panel opened is no part of the win.
                if (!panelOpened_) released_ = now;
            }
        }
    }
    const auto& panel = game::LevelCompletionGUIManager::Instance;
    if (!panelOpened_ && panel && panel->Object().ActiveSelf()) panelOpened_ = now;
}

std::vector<std::string> WinningShotReplay::Arguments(const std::string& file,
                                                      const std::string& contentRoot) const {
    if (!released_ || !panelOpened_) return {};
    const double from = std::max(0.0, *released_ - kLeadIn);
    return {"--replay",  file,
            "--from",    fmt::format("{}", from),
            "--until",   fmt::format("{}", *panelOpened_),
            "--content", contentRoot};
}

std::string WinningShotReplay::Show(const ReplayRecorder& recorder, const std::string& contentRoot,
                                    const std::vector<std::string>& extra,
                                    const std::function<void()>& wait) {
    char name[] = "/tmp/arrowtime-winning-shot-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return fmt::format("cannot make a file for it: {}", std::strerror(errno));
    close(fd);
    const std::string file = name;
    std::vector<std::string> args = Arguments(file, contentRoot);
    if (args.empty()) {
        unlink(name);
        return "the level has no winning shot to show";
    }
    std::string error;
    if (!WriteBytes(file, recorder.Bytes(), error)) {
        unlink(name);
        return error;
    }
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    std::string program = "/proc/self/exe";
    argv.push_back(program.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (const int failed =
            posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ)) {
        unlink(name);
        return fmt::format("cannot start the game again to show it: {}", std::strerror(failed));
    }
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (wait) wait();
        usleep(10'000);
    }
    unlink(name);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fmt::format("the replay ended with status {}",
                           WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return {};
}

}  // namespace app
