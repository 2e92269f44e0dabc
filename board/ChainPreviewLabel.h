#pragma once
// The small label beside a chain while it is drawn: what letting go now would score and the power piece
// it would make, worked out by releasePreview from the board's own rules (the points by length, the bonus,
// what each blast takes), so it can never disagree with the clearing. Its text changes only when the chain
// does; it follows the chain's last piece.
#include <string>
#include <vector>

#include "board/BoardRules.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace glimmer {

/// The label's words: "+30", "+220  makes an area power", blasts counted in; empty for a chain that would
/// not clear.
std::string chainPreviewText(const ChainPreview& preview);

class ChainPreviewLabel : public engine::Component {
public:
    engine::Ref<engine::GameObject> label;  // its UIRect is placed, its Text written
    float raise = 90;                       // reference units above the chain's last piece

    void Update() override;

private:
    ChainPreview previewOfHeldChain();
    std::vector<BoardPiece> board_;  // kept between looks, so a look allocates nothing once grown
    std::vector<int> chain_;
    std::size_t shownLength_ = 0;
    const void* shownLast_ = nullptr;
};

}  // namespace glimmer
