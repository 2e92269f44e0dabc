/*
 * Keeps one process-wide AppIdentity, made with its defaults on first use; setting it assigns in
 * place, so earlier references stay valid.
 */
#include "platform/core/AppIdentity.h"

#include <utility>

namespace engine {
namespace {

AppIdentity& current() {
    static AppIdentity identity;
    return identity;
}

}  // namespace

void setAppIdentity(AppIdentity identity) {
    current() = std::move(identity);
}

const AppIdentity& appIdentity() {
    return current();
}

}  // namespace engine
