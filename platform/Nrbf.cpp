/*
 * Helpers for NRBF data: primitive type codes, member lookup by name, and a graph whose objects
 * sit in the order added, with an index from id to position.
 */
#include "platform/Nrbf.h"

#include <cassert>

namespace engine::nrbf {

bool isValuePrimitive(std::uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

int ClassLayout::find(std::string_view member) const {
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) return static_cast<int>(i);
    }
    return -1;
}

Object& Graph::add(Object object) {
    // The index records the position the object is about to take, so this has to come before the
    // push_back.
    [[maybe_unused]] const bool fresh = index_.emplace(object.id, objects.size()).second;
    assert(fresh && "object id used twice");
    objects.push_back(std::move(object));
    return objects.back();
}

const Object* Graph::find(std::int32_t id) const {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : &objects[it->second];
}

std::string_view simpleName(std::string_view fullName) {
    // Without a comma, find gives npos and substr keeps the whole name; "A.B, C" gives "A.B".
    std::string_view name = fullName.substr(0, fullName.find(','));
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

}  // namespace engine::nrbf
