/*
 * Lists a text's fields and chooses the pixel size of its font. With `bestFit` the search for a
 * size is left to the caller's `fitting`, and the last answer is kept under a key.
 */
#include "platform/ui/UIText.h"

#include <algorithm>
#include <cmath>


namespace zeplara {

void UIText::describe(Fields& fields) {
    fields.add("text", text).add("color", color).add("fontSize", fontSize);
    fields.addEnum("alignment", alignment, textAlignmentNames());
    fields.add("bold", bold).add("wrap", wrap).add("raycastTarget", raycastTarget);
    fields.add("bestFit", bestFit).add("minFontSize", minFontSize);
}

int UIText::pixelSizeFor(float scale, float width, float height, const FitMeasure& fitting) {
    const int largest = static_cast<int>(std::lround(fontSize * scale));
    if (!bestFit || largest < 1) return largest;
    const int boxWidth = std::max(1, static_cast<int>(std::floor(width)));
    const int boxHeight = std::max(1, static_cast<int>(std::floor(height)));
    const int smallest = std::max(1, static_cast<int>(std::lround(minFontSize * scale)));
    // The key must hold everything the answer depends on: a new setting that alters how the text
    // measures has to be added here, or an outdated size is returned.
    std::string key = std::to_string(largest) + "/" + std::to_string(smallest) + "/" + std::to_string(boxWidth) + "x" +
                      std::to_string(boxHeight) + (bold ? "b" : "r") + (wrap ? "w" : "n") + "|" + text;
    if (key != fitKey_) {
        fitSize_ = fitting(largest, smallest, boxWidth, boxHeight);
        fitKey_ = std::move(key);
    }
    return fitSize_;
}

}  // namespace zeplara
