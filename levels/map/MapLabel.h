#pragma once
// The number of a level map button (its child 1). The map's buttons are world sprites, so their numbers
// are shown by the MapNumberLayer, a screen layer that writes the numbers of the buttons in view over
// them; this component only holds the text.
#include <string>

#include "platform/core/Component.h"

namespace glimmer {

class MapLabel : public engine::Component {
public:
    std::string text;
};

}  // namespace glimmer
