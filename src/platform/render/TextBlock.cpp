/*
 * Turns a string into positioned lines for one font, then uses those lines to draw the text, place
 * a caret or search for a font size that fits a box. Lines hold byte offsets rather than text, so
 * drawing and caret placement must be given the same string and font that the layout was made
 * with. The size search runs a full layout for each size it tries.
 */
#include "platform/render/TextBlock.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "platform/ui/UIText.h"

namespace zeplara {
namespace {

// Copies the range out because SDL_ttf wants a terminated string. An empty range or a failed
// measurement counts as width 0, which the wrapping code takes as fitting.
int measure(TTF_Font* font, const std::string& text, size_t begin, size_t end) {
    if (end <= begin) return 0;
    const std::string piece = text.substr(begin, end - begin);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, piece.c_str(), &width, &height) != 0) return 0;
    return width;
}

// Greedy word wrap of one paragraph [begin, end): a word that alone is too wide keeps its line.
void wrapParagraph(TTF_Font* font, const std::string& text, size_t begin, size_t end, int wrapWidth,
                   std::vector<TextBlock::Line>& out) {
    // Without a wrap width, or when everything fits, the paragraph stays one line. An empty
    // paragraph also ends here, so a blank line keeps its place in the block.
    if (wrapWidth <= 0 || measure(font, text, begin, end) <= wrapWidth) {
        out.push_back({begin, end, 0, 0});
        return;
    }
    size_t lineStart = begin;
    size_t lastFit = std::string::npos;  // end of the last word that fitted on this line
    size_t at = begin;
    while (at < end) {
        size_t wordEnd = text.find(' ', at);
        // The search runs over the whole string, so a space found in a later paragraph has to be
        // pulled back to this one's end.
        if (wordEnd == std::string::npos || wordEnd > end) wordEnd = end;
        // The width is measured from the line's start, not word by word. The first word of a line
        // is taken whatever its width, which guarantees progress. With "aa bb cc" and room for "aa
        // bb", lastFit goes 2, then 5; "cc" overflows, so [0,5) is stored and the next line starts
        // at 6.
        if (measure(font, text, lineStart, wordEnd) <= wrapWidth || lastFit == std::string::npos) {
            lastFit = wordEnd;
            at = wordEnd + 1;
            if (wordEnd >= end) break;
            continue;
        }
        out.push_back({lineStart, lastFit, 0, 0});
        lineStart = lastFit + 1;
        while (lineStart < end && text[lineStart] == ' ') ++lineStart;
        // Forgetting the last fit marks the new line as having no word yet, so the word that
        // overflowed is tried again as its first.
        lastFit = std::string::npos;
        at = lineStart;
    }
    out.push_back({lineStart, std::min(end, std::max(lineStart, lastFit == std::string::npos ? end : lastFit)), 0, 0});
}

}  // namespace

TextBlock TextBlock::layout(TTF_Font* font, const std::string& text, int wrapWidth, float alignX) {
    TextBlock block;
    if (!font) return block;
    // Some fonts report a line skip below their glyph height; taking the larger keeps one line's
    // pixels off the next.
    block.lineSkip = std::max(TTF_FontLineSkip(font), TTF_FontHeight(font));
    size_t begin = 0;
    while (true) {
        const size_t lineBreak = text.find('\n', begin);
        const size_t end = lineBreak == std::string::npos ? text.size() : lineBreak;
        wrapParagraph(font, text, begin, end, wrapWidth, block.lines);
        // Tested after the paragraph is stored, so empty text gives one empty line and text ending
        // in "\n" gets a last empty line where a caret can stand.
        if (lineBreak == std::string::npos) break;
        begin = lineBreak + 1;
    }
    for (Line& line : block.lines) {
        line.width = measure(font, text, line.begin, line.end);
        block.width = std::max(block.width, line.width);
    }
    // Needs the final block width, hence a second pass. A 60 pixel line in a 100 pixel block at
    // alignX 0.5 starts at 20.
    for (Line& line : block.lines) line.x = static_cast<int>(std::lround((block.width - line.width) * alignX));
    block.height = block.lineSkip * static_cast<int>(block.lines.size());
    return block;
}

SDL_Surface* TextBlock::render(TTF_Font* font, const std::string& text) const {
    if (!font || width <= 0 || height <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Transparent but white, so filtering at glyph edges mixes towards white instead of black when
    // the picture is scaled.
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.end <= line.begin) continue;
        const std::string piece = text.substr(line.begin, line.end - line.begin);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, piece.c_str(), white);
        if (!rendered) continue;
        // Copies colour and alpha as they are; blending onto the transparent background would
        // change the glyphs' edge alpha.
        SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_NONE);
        SDL_Rect at{line.x, static_cast<int>(i) * lineSkip, rendered->w, rendered->h};
        SDL_BlitSurface(rendered, nullptr, out, &at);
        SDL_FreeSurface(rendered);
    }
    return out;
}

void TextBlock::caretPosition(TTF_Font* font, const std::string& text, size_t caret, int& x, int& y) const {
    x = 0;
    y = 0;
    if (lines.empty()) return;
    size_t index = lines.size() - 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A caret at a wrap point belongs to the end of the earlier line.
        if (caret <= lines[i].end) {
            index = i;
            break;
        }
    }
    const Line& line = lines[index];
    const size_t upTo = std::clamp(caret, line.begin, line.end);
    x = line.x + measure(font, text, line.begin, upTo);
    y = static_cast<int>(index) * lineSkip;
}

int TextBlock::fittingSize(const std::function<TTF_Font*(int)>& fontAt, const std::string& text, int largest,
                           int smallest, int width, int height, bool wrap) {
    smallest = std::max(1, std::min(smallest, largest));
    const auto fits = [&](int size) {
        TTF_Font* font = fontAt(size);
        if (!font) return false;
        // A wrap width of 0 would switch wrapping off in layout, so a box without width still
        // wraps at 1 pixel.
        const TextBlock block = layout(font, text, wrap ? std::max(1, width) : 0, 0.0f);
        return block.width <= width && block.height <= height;
    };
    if (fits(largest)) return largest;
    // A smaller font never needs more room, so the sizes that fit are the ones below some bound.
    int low = smallest;
    int high = largest;
    if (!fits(low)) return smallest;
    // From here low fits and high does not, and the gap shrinks until they are neighbours. With
    // sizes 10 to 40 and 27 as the largest that fits, the tries are 25, 32, 28, 26 and 27, and 27
    // is returned. A size without a font counts as not fitting, which sends the search lower.
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        if (fits(middle)) low = middle;
        else high = middle;
    }
    return low;
}

int TextBlock::pixelSizeOf(UIText& text, float scale, float width, float height,
                           const std::function<TTF_Font*(int)>& fontAt) {
    return text.pixelSizeFor(scale, width, height, [&](int largest, int smallest, int boxWidth, int boxHeight) {
        return fittingSize(fontAt, text.text, largest, smallest, boxWidth, boxHeight, text.wrap);
    });
}

}  // namespace zeplara
