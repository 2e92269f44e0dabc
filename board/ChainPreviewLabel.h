#pragma once
// The small label beside a chain while it is drawn: what letting go now would score and the power piece
// it would make, worked out by chainPreview (the board's own rules), so it can never disagree with
// the clearing. Its text changes only when the chain does; it follows the chain's last piece.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace glimmer {

struct ChainPreview;

/// The label's words: "+30", "+220  makes an area power", "+30 + blast"; empty for a chain that would
/// not clear.
std::string chainPreviewText(const ChainPreview& preview);

class ChainPreviewLabel : public engine::Component {
public:
    engine::Ref<engine::GameObject> label;  // its UIRect is placed, its Text written
    float raise = 90;                       // reference units above the chain's last piece

    void Update() override;

private:
    std::size_t shownLength_ = 0;
    const void* shownLast_ = nullptr;
};

}  // namespace glimmer
