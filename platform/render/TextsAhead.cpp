#include "platform/render/TextsAhead.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/render/ReplaceAside.h"
namespace engine {
namespace {

constexpr const char* kListFile = "/first-frame-texts.list";
constexpr std::size_t kMaxTexts = 64;
constexpr std::size_t kMaxTextBytes = 4096;

struct Listed {
    std::string text;
    TextStyle style;
    bool operator==(const Listed&) const = default;
};

// A line a string: its style's five numbers, then its bytes in hexadecimal (a string may hold line
// breaks and anything else).
std::string lineFor(const Listed& l) {
    std::string line = std::to_string(l.style.pixelSize) + ' ' + (l.style.bold ? '1' : '0') + ' ' +
                       std::to_string(l.style.outline) + ' ' + std::to_string(l.style.wrapWidth) + ' ' +
                       std::to_string(l.style.align) + ' ';
    static constexpr char kHex[] = "0123456789abcdef";
    for (unsigned char c : l.text) {
        line += kHex[c >> 4];
        line += kHex[c & 15];
    }
    return line;
}

std::optional<Listed> parseLine(const std::string& line) {
    std::istringstream in(line);
    Listed l;
    int bold = 0;
    std::string hex;
    if (!(in >> l.style.pixelSize >> bold >> l.style.outline >> l.style.wrapWidth >> l.style.align >> hex))
        return std::nullopt;
    if (hex.size() % 2 != 0 || hex.size() / 2 > kMaxTextBytes || l.style.wrapWidth < 0 ||
        l.style.wrapWidth > 1 << 16)
        return std::nullopt;
    l.style.bold = bold != 0;
    l.style = clampedTextStyle(l.style);
    auto nibble = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        l.text += static_cast<char>(hi << 4 | lo);
    }
    if (l.text.empty()) return std::nullopt;
    return l;
}

struct SetAhead {
    Listed key;
    TextPixels pixels;
};

struct State {
    std::thread worker;
    std::vector<Listed> listed;  // what the last start listed
    std::vector<SetAhead> set;   // the worker's until it is joined
    std::vector<Listed> used;    // what this start's first frame set
    bool initialised = false;    // the count this start took on the font library, given back when shown
    bool shown = false;
    ~State() {
        if (worker.joinable()) worker.join();
    }
};

State& state() {
    static State s;
    return s;
}

void freePixels(TextPixels& p) {
    if (p.fill) SDL_FreeSurface(p.fill);
    if (p.outline) SDL_FreeSurface(p.outline);
    p = {};
}

}  // namespace

void setTextsAhead(const std::string& folder) {
    State& s = state();
    finishTextsAhead();
    for (SetAhead& a : s.set) freePixels(a.pixels);
    s.set.clear();
    if (s.initialised) TTF_Quit();
    s.initialised = false;
    s.listed.clear();
    s.used.clear();
    s.shown = false;
    if (folder.empty()) return;
    std::ifstream in(folder + kListFile);
    for (std::string line; s.listed.size() < kMaxTexts && std::getline(in, line);)
        if (std::optional<Listed> l = parseLine(line)) s.listed.push_back(std::move(*l));
    // Initialised here, on the main thread, before any text cache: the font library keeps one count.
    if (s.listed.empty() || TTF_Init() != 0) return;
    s.initialised = true;
    try {
        s.worker = std::thread([&s, listed = s.listed] {
            FontTable fonts;
            std::vector<SetAhead> set;
            for (const Listed& l : listed) set.push_back({l, setText(fonts, l.text, l.style)});
            s.set = std::move(set);  // read only once the thread is joined
        });
    } catch (const std::system_error&) {  // no thread to be had: the first frame sets its own strings
    }
}

void finishTextsAhead() {
    State& s = state();
    if (s.worker.joinable()) s.worker.join();
}

bool adoptFontLibrary() {
    return std::exchange(state().initialised, false);
}

std::optional<TextPixels> takeTextAhead(std::string_view text, const TextStyle& style) {
    State& s = state();
    if (s.set.empty()) return std::nullopt;
    const TextStyle clamped = clampedTextStyle(style);
    for (SetAhead& a : s.set) {
        if (a.key.style != clamped || a.key.text != text || !a.pixels.fill) continue;
        return std::exchange(a.pixels, TextPixels{});
    }
    return std::nullopt;
}

void firstFrameSetText(std::string_view text, const TextStyle& style) {
    State& s = state();
    if (s.shown || s.used.size() >= kMaxTexts || text.empty() || text.size() > kMaxTextBytes) return;
    Listed l{std::string(text), clampedTextStyle(style)};
    if (std::find(s.used.begin(), s.used.end(), l) == s.used.end()) s.used.push_back(std::move(l));
}

void textsFirstFrameShown(const std::string& folder) {
    State& s = state();
    finishTextsAhead();
    if (s.shown) return;
    s.shown = true;
    for (SetAhead& a : s.set) freePixels(a.pixels);
    s.set.clear();
    if (s.initialised) TTF_Quit();  // the text caches made since hold counts of their own
    s.initialised = false;
    if (folder.empty() || s.used.empty() || s.used == s.listed) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return;
    // Written aside and renamed, so another copy of the game never reads half a list.
    replaceThroughAside(folder + kListFile, "texts", [&](std::ofstream& out) {
        for (const Listed& l : s.used) out << lineFor(l) << '\n';
    });
}

}  // namespace engine
