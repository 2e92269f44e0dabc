/*
 * Draw calls made between begin() and end() fill slots of a pool that outlives the frame, and
 * end() returns pointers to them in drawing order; outside that span a draw is ignored.
 */
#include "platform/render/GUI.h"

#include <algorithm>

namespace engine {
namespace {

// Commands are kept between frames so that their strings keep their buffers: no allocation per frame.
std::vector<GUI::Command> commands;
std::size_t used = 0;
std::vector<GUI::Command*> order;
bool collecting = false;

}  // namespace

GUI::Command& GUI::next() {
    // Growing may move every command, so a reference from an earlier call is void after this.
    if (used == commands.size()) commands.emplace_back();
    Command& c = commands[used];
    c.sequence = used++;
    c.color = color;
    c.depth = depth;
    return c;
}

void GUI::DrawTexture(Rect screenPixels, const Sprite& texture) {
    if (!collecting || !texture) return;
    Command& c = next();
    c.rect = screenPixels;
    c.texture = texture;
    // A reused slot may still hold a label's text, which would mark this picture as a label.
    c.text.clear();
}

void GUI::Label(Rect screenPixels, std::string_view text, float size) {
    if (!collecting || text.empty()) return;
    Command& c = next();
    c.rect = screenPixels;
    c.texture = {};
    c.text.assign(text);
    c.size = size;
}

void GUI::begin() {
    for (std::size_t i = 0; i < used; ++i) commands[i].texture = {};  // do not keep sprites alive
    used = 0;
    color = Color::white();
    depth = 0;
    collecting = true;
}

const std::vector<GUI::Command*>& GUI::end() {
    collecting = false;
    order.clear();
    // Pointers are taken only now that collecting has stopped and the pool cannot grow under them.
    for (std::size_t i = 0; i < used; ++i) order.push_back(&commands[i]);
    std::sort(order.begin(), order.end(), [](const Command* a, const Command* b) {
        // std::sort is not stable, so sequence settles ties: depths 0, 5, 0 come out as commands
        // 1, 0, 2.
        return a->depth != b->depth ? a->depth > b->depth : a->sequence < b->sequence;
    });
    return order;
}

}  // namespace engine
