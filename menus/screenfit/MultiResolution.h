#pragma once
// The height fitter: each time its object is shown, before it is first drawn, picks the object's scale
// and height and the level map camera's travel from the table of screen heights (see heightFit). (Fitted
// at Start, the map opened for one frame at the size of no screen and then settled over two more: three
// screen-wide rasters of each piece of scenery in view, where one will do.)
#include "platform/core/Component.h"

namespace glimmer {

class MultiResolution : public engine::Component {
public:
    void OnEnable() override { setScale(); }
    void setScale();
};

}  // namespace glimmer
