#include "platform/engine/core/LoadedLibraries.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace engine {

void KeepThreadLocalLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) -> int {
            if (!info->dlpi_name || !*info->dlpi_name) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_TLS) {
                    static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
                    break;
                }
            }
            return 0;
        },
        &names);
    // Opened once more, never to be unloaded (after the walk: the loader's list is locked
    // during it).
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace engine
