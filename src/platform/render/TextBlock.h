#pragma once

#include <functional>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace zeplara {

class UIText;

// A text broken into lines for one font: where each line starts in the string and where it
// sits in the block (in pixels), so the block can be drawn and a caret placed in it.
struct TextBlock {
    struct Line {
        size_t begin = 0;  // byte offsets into the text, end exclusive
        size_t end = 0;
        int x = 0;  // left edge within the block
        int width = 0;
    };
    std::vector<Line> lines;
    int lineSkip = 0;
    int width = 0;
    int height = 0;

    // Breaks `text` at "\n" and, when `wrapWidth` > 0, between words so that lines fit it. Lines
    // are placed left (0), centred (0.5) or right (1) by `alignX` within the widest line or the
    // wrap width.
    static TextBlock layout(TTF_Font* font, const std::string& text, int wrapWidth, float alignX);
    // The largest pixel size from `largest` down to `smallest` at which `text`, wrapped at
    // `width` when `wrap` is set, fits a `width` x `height` box; `smallest` when none does.
    // `fontAt` gives the font of a pixel size (null: that size is skipped).
    static int fittingSize(const std::function<TTF_Font*(int)>& fontAt, const std::string& text, int largest,
                           int smallest, int width, int height, bool wrap);
    // The pixel size `text` is drawn at in a box of `width` x `height` pixels at `scale` pixels
    // per UI unit, its best fit measured with `fontAt`'s fonts.
    static int pixelSizeOf(UIText& text, float scale, float width, float height,
                           const std::function<TTF_Font*(int)>& fontAt);
    // White text with alpha, ready to be tinted; null when the text shows nothing.
    SDL_Surface* render(TTF_Font* font, const std::string& text) const;
    // The caret's top-left corner in the block for a byte offset into the text.
    void caretPosition(TTF_Font* font, const std::string& text, size_t caret, int& x, int& y) const;
};

}  // namespace zeplara
