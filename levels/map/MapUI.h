#pragma once
// One button of the level map: a world-space node with its number, three stars and a collider. It
// copies its level record when the map is built and tells a tap from a scroll that began on it: the
// popup opens only when the press ends without the map having moved in between.
#include <cstdint>

#include "levels/map/NumberedButton.h"
#include "platform/core/Component.h"

namespace glimmer {

struct Map;

class MapUI : public engine::Component, public NumberedButton {
public:
    int Level = 0;
    bool Locked = true;
    int Stars = 0;
    int HightScore = 0;

    /// Copies the record's level, lock, stars and best score.
    void takeRecord(const Map& record);
    /// Shows the button's state: background and star sprites from DataLoader.MapSprite, and the
    /// collider on only while the level is open.
    void SetMapInfo();

    void OnPointerDown() override;
    void OnPointerUp() override;
    bool numberLocked() const override { return Locked; }
};

}  // namespace glimmer
