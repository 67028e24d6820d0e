#pragma once
#include <string>
#include <typeinfo>

namespace engine {

/// The readable name of a C++ type without its namespace ("FPSPlayer"), for messages.
std::string DemangledName(const std::type_info& type);

template <typename T>
const std::string& TypeName() {
    static const std::string name = DemangledName(typeid(T));
    return name;
}

}  // namespace engine
