#include "platform/services/Settings.h"

#include <cstdlib>

#include "platform/core/AppIdentity.h"

namespace engine {

std::string setting(std::string_view name, std::string_view defaultValue) {
    std::string variable = appIdentity().settingPrefix;
    variable.append(name);
    const char* value = std::getenv(variable.c_str());
    // An empty override is treated as unset: an empty store link or ad id would only break a feature.
    if (value == nullptr || *value == '\0') return std::string(defaultValue);
    return value;
}

}  // namespace engine
