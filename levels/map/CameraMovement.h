#pragma once
// The level map's camera. A vertical scroll view drives it: whenever the view's content moves, the
// camera slides along the map by the same share of its travel. It also holds the level popup, opened by
// a tap on an open level button, whose play button starts the level.
#include <array>

#include "levels/map/MapCulling.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace glimmer {

class CameraMovement : public engine::Component {
public:
    static inline engine::Ref<CameraMovement> mcamera;
    static inline bool setstate = false;  // a press on a level button is in progress
    static inline bool movement = false;  // the map scrolled during that press

    engine::Ref<engine::UIRect> container;  // the scroll view's content
    float distance = 90;                    // world travel over the whole scroll range
    float containerStartYPos = 4513;
    float containerHeight = 9026;
    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::AudioSource> buttonClickAudio;  // the menu's click, set by the scene
    engine::Ref<engine::Text> levelText, scoreText;
    std::array<engine::Ref<engine::Image>, 3> popUpStarImages;
    std::array<engine::Sprite, 2> star;  // [0] earned, [1] empty
    bool isPopup = false;
    int currlevel = 0, levelStars = 0, highScore = 0;

    void Awake() override;
    void OnEnable() override;
    /// Keeps the sprites of the map's buttons far from the camera switched off (MapCulling.h), should
    /// anything but the scroll have moved the camera or the map.
    void Update() override;
    void OnDestroy() override;

    /// Follows the scroll content; bound to the scroll view's position changes. The camera stands on the
    /// whole screen pixel nearest its place on the map, so a scrolled frame moves every picture by the
    /// same whole pixels (the renderer then moves the last frame instead of repainting it).
    void CameraPosUpdate();
    /// Where the scroll puts the camera on the map, before it is snapped to a pixel.
    float mapY() const { return mapY_; }
    void PopUpShow(int lStars, int lLevel, int hScore);
    /// The popup's play button: hands the level and the map's level list to the play state, loads "Play".
    void loadLevel();
    /// The popup's close button.
    void UnfreezeMap();

private:
    void showNearButtons();
    float mapY_ = 0;
    MapCulling culling_;
};

}  // namespace glimmer
