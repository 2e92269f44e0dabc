#pragma once
// What the MapNumberLayer asks of a button it numbers: whether the level is locked, which puts the
// number under the padlock in grey. The level map's buttons (MapUI) and the paged map's (MapInf, in
// levels/grid) answer it, so the layer needs to know neither.
namespace glimmer {

class NumberedButton {
public:
    virtual ~NumberedButton() = default;
    virtual bool numberLocked() const = 0;
};

}  // namespace glimmer
