/*
 * Lookup helpers for a graph of objects known by id. Graph stores objects in the order they are
 * added and uses an IdTable to turn an id into a position. Small non-negative ids go to a directly
 * indexed table, the rest to a map.
 */
#include "platform/store/Nrbf.h"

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

// A dense slot holds value + 1 so that 0 can mean empty: position 0 is stored as 1. A repeated key
// returns false and keeps its first value.
bool IdTable::insert(std::int32_t key, std::int32_t value) {
    if (key >= 0 && static_cast<std::size_t>(key) < denseLimit_) {
        if (dense_.size() <= static_cast<std::size_t>(key))
            dense_.resize(static_cast<std::size_t>(key) + 1, 0);
        if (dense_[key] != 0) return false;
        dense_[key] = value + 1;
        return true;
    }
    return sparse_.emplace(key, value).second;
}

std::int32_t IdTable::find(std::int32_t key) const {
    if (key >= 0 && static_cast<std::size_t>(key) < dense_.size() && dense_[key] != 0) return dense_[key] - 1;
    // insert never puts such a key in sparse_, so an empty slot settles it.
    if (key >= 0 && static_cast<std::size_t>(key) < denseLimit_) return -1;
    const auto it = sparse_.find(key);
    return it == sparse_.end() ? -1 : it->second;
}

Object& Graph::add(Object object) {
    // The size before push_back is the new object's position.
    [[maybe_unused]] const bool fresh = index_.insert(object.id, static_cast<std::int32_t>(objects.size()));
    assert(fresh && "object id used twice");
    objects.push_back(std::move(object));
    return objects.back();
}

const Object* Graph::find(std::int32_t id) const {
    const std::int32_t at = index_.find(id);
    return at < 0 ? nullptr : &objects[static_cast<std::size_t>(at)];
}

std::string_view simpleName(std::string_view fullName) {
    // "Game.Save, Main" gives "Game.Save"; without a comma the whole text is kept. The result
    // views the caller's characters.
    std::string_view name = fullName.substr(0, fullName.find(','));
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

}  // namespace engine::nrbf
