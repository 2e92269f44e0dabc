#pragma once
// fruitSpawn: the board builder. At creation it dresses the board in the chosen theme; when the scene
// starts it builds the 7 x 7 starting board and places the level's special pieces; each frame it
// creates at most one refill piece, above the column of the oldest place that a cleared piece left.
#include <array>
#include <optional>
#include <vector>

#include "board/BoardRules.h"
#include "board/PieceTemplate.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace glimmer {

class Fruit;

class fruitSpawn : public engine::Component {
public:
    struct themes {
        std::vector<engine::Sprite> themeSpriteShadow;  // piece sprite per colour type
        std::vector<engine::Sprite> themeSpriteStroke;  // outline per colour type; fewer than 2: none
        engine::Sprite themeBackground;
        engine::Sprite themeForeground;
    };

    static inline std::array<float, kColumns> localposx{-2.0f, -1.33f, -0.68f, 0.0f, 0.68f, 1.36f, 2.02f};
    static inline std::vector<GridPos> DestroyListPos;  // the refill queue, oldest first

    std::vector<themes> themeData;
    engine::Ref<engine::SpriteRenderer> gameBackground, gameForeground;
    PieceTemplate fruits;
    std::array<engine::Sprite, 7> fruitsSpriteShawdow;
    std::array<engine::Sprite, 7> fruitsSpriteStrocke;
    engine::Ref<engine::GameObject> screenscale;
    std::array<int, kColumns> posy{};
    bool isSpawn = true;
    /// The board's frame in world units: pieces and their looks are drawn only inside it, so new pieces
    /// enter from its top edge. None: drawn everywhere. Configured in the scene.
    std::optional<engine::Rect> boardClip;

    void Awake() override;   // theme dressing
    void Start() override;   // board building and special pieces
    void Update() override;  // checkSpawn

    void checkSpawn();
    /// Creates the refill piece for the place `posMap` from the template `objSpawn`.
    void FruitSpawn(PieceTemplate& objSpawn, GridPos posMap);
    /// Turns `c` plain pieces of the starting board into kind `power`; stops, and logs, when no plain
    /// piece is left.
    void addEffect(int c, int power);

    /// Dresses `objSpawn` for colour type `c` (1..7).
    void dress(PieceTemplate& objSpawn, int c) const;
    /// Gives a piece on the board a new colour type, sprites included (the driver's set-piece).
    void redress(Fruit& piece, int c) const;
    /// Clips every sprite of `root` and its children to the board's frame (no frame: nothing).
    void clipToBoard(engine::GameObject& root) const;

private:
    /// A new piece joins the board: clipped to its frame, told its board, listed in the play state.
    void placeOnBoard(engine::GameObject& piece);
    int drawType();
    /// The colour type of entry `k` of the level's colour list, logging once when it has no sprite.
    int typeFor(int k);
    bool warnedColour_ = false;
};

}  // namespace glimmer
