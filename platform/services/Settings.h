#pragma once
// Build settings that a tester or packager may override without recompiling: store links, ad ids and
// the like. Each one has a default compiled in and can be replaced by an environment variable.
#include <string>
#include <string_view>

namespace engine {

/// The value of the setting `name`: the environment variable <settingPrefix><name> (AppIdentity.h) when
/// it is set and not empty, otherwise `defaultValue`. `name` is upper case with underscores, e.g.
/// "RATE_ME_URL". Reads the environment on every call; callable at any time once the identity is set
/// (a setting read during static initialisation needs the identity set before it, see ProductInfo.h).
std::string setting(std::string_view name, std::string_view defaultValue);

}  // namespace engine
