/*
 * Turns a tap on an open level into a level start: the choice goes to GlobalValues, then a
 * coroutine plays the click and loads the scene.
 */
#include "levels/grid/MapInf.h"

#include "board/GlobalValues.h"
#include "levels/grid/Data.h"
#include "menus/sceneflow/ClickThenLoad.h"

namespace glimmer {

void MapInf::selectLevel() {
    if (Locked || leaving_) return;
    leaving_ = true;
    GlobalValues::level = Level;
    GlobalValues::Maps = Data::maps;
    StartCoroutine(PlayAudioClipAndLoadLevel("Play"));
}

engine::Routine MapInf::PlayAudioClipAndLoadLevel(std::string levelName) {
    return glimmer::PlayAudioClipAndLoadLevel(buttonClickAudio, std::move(levelName));
}

}  // namespace glimmer
