#pragma once

#include <string>

#include "platform/base/Math.h"

namespace zeplara {

// The text of one SVG sprite file, split around its root element so it can be rasterised at
// any pixel size (the root's width and height are rewritten; the viewBox stays).
class SvgSource final {
public:
    // Parses `text`; false with `error` set when there is no usable <svg> root or size.
    bool parse(const std::string& text, std::string& error);

    // The picture's own size in SVG user units (its viewBox, else its width and height).
    Vec2 naturalSize() const { return naturalSize_; }
    // The document with its root asking for exactly `width` × `height` pixels, stretched to fill.
    std::string sizedDocument(int width, int height) const;

private:
    std::string before_;      // everything up to "<svg"
    std::string attributes_;  // the root's attributes other than its size
    std::string after_;       // from the root tag's closing ">" on
    Vec2 naturalSize_;
};

}  // namespace zeplara
