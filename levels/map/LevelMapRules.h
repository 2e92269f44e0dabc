#pragma once
// The level-selection views' arithmetic: where the level map's buttons go, which sprites a button
// shows for its record, the popup's lines, the grid's star sprite and content height, and the camera's
// place for a scroll position. Plain functions over plain values, tested without the engine.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace glimmer {

/// Button positions, index = level - 1: the first at `start`, each next one `padding.x` to the right
/// of the one before, and every `itemsInRow`-th one starting a new row `padding.y` from the row before,
/// under the first button of that row. `itemsInRow` below 1 is taken as 1.
std::vector<engine::Vec2> mapPositions(engine::Vec2 start, engine::Vec2 padding, int itemsInRow, int count);

/// What a level map button shows. Sprite indices are those of DataLoader.MapSprite: 0 locked, 1 open
/// never won, 2 won, 3 earned star, 4 empty star; -1 is no sprite.
struct MapButtonLook {
    int background = 0;
    std::array<int, 3> stars{-1, -1, -1};
    bool collider = false;  // the button takes presses
};

/// The look for a record: locked buttons show no stars and take no presses; open ones show three stars,
/// the first `stars` of them earned (stars outside 0..3 are held to that range, so a damaged record
/// never shows a fourth star or a negative count).
MapButtonLook mapButtonLook(bool locked, int stars);

/// The popup's lines: "LEVEL 07", "HIGH SCORE 00".
std::string popupLevelText(int level);
std::string popupScoreText(int highScore);

/// The grid button's sprite, an index of Data.MapStar: 0 locked; open with 0..3 stars 1..4; any other
/// star count -1 (the template's own sprite stays).
int gridStarIndex(bool locked, int stars);

/// The grid content's height: (levels / buttonsInRow) x (buttonHeight + gap), the division in floating
/// point; 0 when there is no row width.
float gridContentHeight(int levels, float buttonsInRow, float buttonHeight, float gap);

/// The camera's y for the scroll content's anchored y: -(anchoredY + startYPos) x distance / height.
float cameraYForScroll(float anchoredY, float containerStartYPos, float distance, float containerHeight);

}  // namespace glimmer
