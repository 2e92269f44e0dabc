#pragma once
// The loading spinner: a cover with a turning icon shown over a panel of the menu while its contents are
// prepared. Each time it is enabled it shows the cover, waits (2 s at first), then shows the panel it
// leads to and hides itself. The wait is dropped for good once there is nothing to prepare: the theme
// list already has promotion tiles, or the level map already has its buttons.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace glimmer {

enum class loadingType { LevelsLoading = 0, ThemesLoading = 1 };

class simpleRotation : public engine::Component {
public:
    engine::Ref<engine::GameObject> loadingScreen;        // the cover
    engine::Ref<engine::GameObject> enableScreenObject;   // shown when the wait ends; optional
    engine::Ref<engine::GameObject> disableScreenObject;  // hidden when the wait ends; optional
    engine::Ref<engine::GameObject> mapsObject;           // the level map's parent, for LevelsLoading
    loadingType screenType = loadingType::LevelsLoading;
    engine::Ref<engine::GameObject> _mainIcon;  // the turning icon
    float _oneStepAngle = -6;                   // degrees a frame
    float waitTime = 2;
    bool isLoaderActive = false;

    void OnEnable() override;
    void Update() override;
    engine::Routine waitForLoading();

    /// Whether the wait can be skipped for good now.
    bool nothingToPrepare() const;
};

}  // namespace glimmer
