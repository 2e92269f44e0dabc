/*
 * Text is cut at each '\n' into paragraphs, each paragraph into words at blanks, and the words are
 * regrouped into lines by comparing measured widths with the limit. Until a paragraph is settled,
 * a line exists only as the index of its first word, so moving a word between lines means changing
 * one number. Words are joined again with a single blank, so runs of blanks in the text collapse.
 */
#include "platform/render/LineBreak.h"

namespace engine {
namespace {

// The views point into the caller's text and hold good only while that text lives.
std::vector<std::string_view> wordsOf(std::string_view paragraph) {
    std::vector<std::string_view> words;
    std::size_t from = 0;
    while (from < paragraph.size()) {
        const std::size_t blank = paragraph.find(' ', from);
        const std::size_t end = blank == std::string_view::npos ? paragraph.size() : blank;
        if (end > from) words.push_back(paragraph.substr(from, end - from));
        from = end + 1;
    }
    return words;
}

std::string join(const std::vector<std::string_view>& words, std::size_t from, std::size_t to) {
    std::string line;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) line += ' ';
        line += words[i];
    }
    return line;
}

void breakParagraph(std::string_view paragraph, int width, const MeasureText& measure,
                    std::vector<std::string>& out) {
    const std::vector<std::string_view> words = wordsOf(paragraph);
    // A paragraph without words still yields one empty line, so empty lines between breaks
    // survive.
    if (words.empty()) {
        out.emplace_back();
        return;
    }
    // Greedy: each line takes words while they fit. starts[k] is the first word of line k.
    std::vector<std::size_t> starts{0};
    // Word 0 is placed unmeasured and a word that does not fit opens the next line, so no line is
    // empty and an overwide word stands alone.
    for (std::size_t i = 1; i < words.size(); ++i)
        if (measure(join(words, starts.back(), i + 1)) > width) starts.push_back(i);
    // A last line of one word takes the previous line's last word, when the previous line keeps one
    // and the new last line fits.
    const std::size_t n = starts.size();
    // With five words and starts {0, 4}, the first line has four words to spare from, so starts
    // becomes {0, 3}.
    if (n >= 2 && starts[n - 1] == words.size() - 1 && starts[n - 1] - starts[n - 2] >= 2 &&
        measure(join(words, starts[n - 1] - 1, words.size())) <= width)
        starts[n - 1] -= 1;
    for (std::size_t k = 0; k < starts.size(); ++k)
        out.push_back(join(words, starts[k], k + 1 < starts.size() ? starts[k + 1] : words.size()));
}

}  // namespace

std::vector<std::string> breakLines(std::string_view text, int width, const MeasureText& measure) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t newline = text.find('\n', from);
        breakParagraph(
            text.substr(from, newline == std::string_view::npos ? std::string_view::npos : newline - from),
            width, measure, lines);
        if (newline == std::string_view::npos) break;
        from = newline + 1;
    }
    return lines;
}

std::string withLineBreaks(std::string_view text, int width, const MeasureText& measure) {
    std::string joined;
    const std::vector<std::string> lines = breakLines(text, width, measure);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += lines[i];
    }
    return joined;
}

}  // namespace engine
