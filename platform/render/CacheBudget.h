#pragma once
// The caches' common rule for what is not on screen: keep it while it fits a budget, and let the least
// recently used go first when it does not.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

/// Erases from `entries` (a map whose iterators survive the erasing of others), oldest `lastUsed` first,
/// the entries `idle` picks, until the `bytes` of those left take no more than `budget`. `release` is
/// called on each entry before it goes.
template <class Map, class Idle, class LastUsed, class Bytes, class Release>
void trimToBudget(Map& entries, std::size_t budget, Idle idle, LastUsed lastUsed, Bytes bytes,
                  Release release) {
    std::vector<typename Map::iterator> candidates;
    std::size_t total = 0;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!idle(*it)) continue;
        candidates.push_back(it);
        total += bytes(*it);
    }
    if (total <= budget) return;
    std::sort(candidates.begin(), candidates.end(),
              [&](const auto& a, const auto& b) { return lastUsed(*a) < lastUsed(*b); });
    for (auto it : candidates) {
        if (total <= budget) break;
        total -= bytes(*it);
        release(*it);
        entries.erase(it);
    }
}

}  // namespace engine
