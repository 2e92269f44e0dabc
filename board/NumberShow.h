#pragma once
// NumberShow: the level, target and score labels of the level's heads-up display.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace glimmer {

/// "LEVEL\n" followed by the level number; the caption over its number, no separators.
std::string levelCaption(int level);
std::string targetCaption(int target);
std::string scoreCaption(int score);

class NumberShow : public engine::Component {
public:
    engine::Ref<engine::Text> levelText, targetText, scoreText;

    void Start() override;   // lvshow, then targetscorehow
    void Update() override;  // ScoreShow with the level score

    void lvshow();
    void targetscorehow();
    void ScoreShow(int score);

private:
    int shownScore_ = -1;  // the label's string is rebuilt only when the score changes
};

}  // namespace glimmer
