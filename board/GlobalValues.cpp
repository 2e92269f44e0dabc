#include "board/GlobalValues.h"

namespace glimmer {

void GlobalValues::setMapinf(int lv) {
    if (!Maps) return;
    Map* record = findMap(*Maps, lv);
    if (!record) return;
    TargetScore = record->TargetScore;
    LimitTime = record->LimitTime;
    FruitCollect = &record->Fruits;
    FreezeFruit = record->Freeze;
    TypePower1 = record->Power1;
    TypePower2 = record->Power2;
    TypePower3 = record->Power3;
    BestScore = record->HightScore;
}

void GlobalValues::Awake() { setMapinf(level); }

void GlobalValues::Start() {
    Countdown = LimitTime;
    Score = 0;
    FruitSelect.clear();
    Lines.clear();
    isPause = false;
    isGameoverUI = false;
    isWinUI = false;
    cdstart = false;
}

void GlobalValues::resetAll() {
    level = 1;
    Maps.reset();
    TargetScore = 0;
    LimitTime = 0;
    initialFruitCollect = {1, 2, 3, 4, 8};
    FruitCollect = &initialFruitCollect;
    FreezeFruit = TypePower1 = TypePower2 = TypePower3 = 0;
    BestScore = Score = Stars = 0;
    Countdown = 0;
    cdstart = isPause = isGameoverUI = isWinUI = false;
    FruitMap.clear();
    FruitSelect.clear();
    Lines.clear();
}

}  // namespace glimmer
