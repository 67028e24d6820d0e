/*
 * Picks the folder the game loads its content from. The environment variable comes first;
 * otherwise the executable's folder yields two candidates, and the first one with a project.json
 * wins. Failure comes back as an empty path with the reason in `error`.
 */
#include "app/ContentRoot.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::vector<fs::path> ContentCandidates(const fs::path& executableDir) {
    return {(executableDir / ARROWTIME_CONTENT_FROM_BIN).lexically_normal(),
            (executableDir / "share" / "arrowtime").lexically_normal()};
}

fs::path FindContentRoot(const fs::path& executableDir, std::string& error) {
    const std::vector<fs::path> candidates = ContentCandidates(executableDir);
    for (const fs::path& folder : candidates) {
        std::error_code ec;
        // The `ec` overload makes a missing or unreadable folder count as no match instead of
        // throwing.
        if (fs::is_regular_file(folder / "project.json", ec)) return folder;
    }
    error = "arrowtime: no content found: looked for project.json in";
    for (size_t i = 0; i < candidates.size(); ++i)
        error += (i ? " and " : " ") + candidates[i].string();
    error += "; name the content folder with --content DIR or ARROWTIME_CONTENT=DIR";
    return {};
}

std::string DefaultContentRoot(std::string& error) {
    // Taken as it stands, without looking for project.json; a variable set to nothing counts as
    // unset.
    if (const char* env = std::getenv("ARROWTIME_CONTENT"); env && *env) return env;
    // The folder of the running executable, links resolved (a link in PATH to an installed
    // tree finds that tree's content).
    char* base = SDL_GetBasePath();
    if (!base) {
        error = std::string("arrowtime: cannot tell where the executable is (") + SDL_GetError() +
                "); name the content folder with --content DIR or ARROWTIME_CONTENT=DIR";
        return {};
    }
    const fs::path executableDir(base);
    // SDL allocated the string, so it is freed here, after `executableDir` has copied it.
    SDL_free(base);
    return FindContentRoot(executableDir, error).string();
}

}  // namespace app
