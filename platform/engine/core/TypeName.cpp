#include "platform/engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> raw(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && raw ? raw.get() : type.name();
    // Drop namespaces: messages name the class as the game knows it.
    const auto template_start = name.find('<');
    const auto last_colon = name.rfind("::", template_start);
    if (last_colon != std::string::npos) name.erase(0, last_colon + 2);
    return name;
}

}  // namespace engine
