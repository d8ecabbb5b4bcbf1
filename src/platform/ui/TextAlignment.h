#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zeplara {

// Where a text sits in its box: a row (upper, middle, lower) and a column (left, centre, right).
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 left, 0.5 centre, 1 right.
float horizontalFraction(TextAlignment alignment);
// 0 top, 0.5 middle, 1 bottom.
float verticalFraction(TextAlignment alignment);
// The names content files use ("UpperLeft", ...).
const std::vector<std::pair<std::string, int>>& textAlignmentNames();

}  // namespace zeplara
