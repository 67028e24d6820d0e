#pragma once
// The store links of the build settings (content/project.json, "build"): the store page of this
// game ("storeUrl") and the maker's developer page ("developerPageUrl").

#include <string>
#include <string_view>

namespace game::store {

inline constexpr std::string_view kStoreUrlKey = "storeUrl";
inline constexpr std::string_view kDeveloperPageUrlKey = "developerPageUrl";

/// The build setting `key` as text; empty when it is missing or not text.
std::string BuildUrl(std::string_view key);
/// Opens the URL of build setting `key` through the platform's URL opener (which takes only
/// http and https); false when there is none or it is refused.
bool OpenBuildUrl(std::string_view key);

}  // namespace game::store
