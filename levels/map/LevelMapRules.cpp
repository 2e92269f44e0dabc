/*
 * Works out positions, sprite indices, texts and sizes for the level-selection views from the
 * arguments alone, keeping no state between calls.
 */
#include "levels/map/LevelMapRules.h"

#include <algorithm>

#include "menus/numbers/NumberForms.h"

namespace glimmer {

std::vector<engine::Vec2> mapPositions(engine::Vec2 start, engine::Vec2 padding, int itemsInRow, int count) {
    // Also keeps the remainder below from dividing by zero.
    itemsInRow = std::max(1, itemsInRow);
    std::vector<engine::Vec2> positions(static_cast<std::size_t>(std::max(0, count)));
    // With 4 in a row, index 4 takes its x from index 0 and its y from index 3 plus `padding.y`.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (i == 0)
            positions[i] = start;
        else if (i % static_cast<std::size_t>(itemsInRow) != 0)
            positions[i] = {positions[i - 1].x + padding.x, positions[i - 1].y};
        else
            positions[i] = {positions[i - static_cast<std::size_t>(itemsInRow)].x,
                            positions[i - 1].y + padding.y};
    }
    return positions;
}

MapButtonLook mapButtonLook(bool locked, int stars) {
    MapButtonLook look;
    if (locked) return look;
    look.collider = true;
    const int earned = std::clamp(stars, 0, 3);
    look.background = earned == 0 ? 1 : 2;
    for (int k = 0; k < 3; ++k) look.stars[static_cast<std::size_t>(k)] = k < earned ? 3 : 4;
    return look;
}

std::string popupLevelText(int level) {
    return "LEVEL " + twoDigits(level);
}
std::string popupScoreText(int highScore) {
    return "HIGH SCORE " + twoDigits(highScore);
}

int gridStarIndex(bool locked, int stars) {
    if (locked) return 0;
    if (stars >= 0 && stars <= 3) return stars + 1;
    return -1;
}

float gridContentHeight(int levels, float buttonsInRow, float buttonHeight, float gap) {
    // Written as a negated test so that NaN gives 0 too.
    if (!(buttonsInRow > 0)) return 0;
    // A part row counts as a fraction: 10 levels at 4 in a row make 2.5 rows.
    return (static_cast<float>(levels) / buttonsInRow) * (buttonHeight + gap);
}

// With start 4513, distance 90 and height 9026, an anchored y of -4513 gives 0, 0 gives -45 and
// 4513 gives -90.
float cameraYForScroll(float anchoredY, float containerStartYPos, float distance, float containerHeight) {
    if (containerHeight == 0) return 0;
    return -(anchoredY + containerStartYPos) * (distance / containerHeight);
}

}  // namespace glimmer
