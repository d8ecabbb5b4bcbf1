/*
 * Derives column and row from the enum's numbers, which run row by row in threes; reordering the
 * enum would break both functions and the name table.
 */
#include "platform/ui/TextAlignment.h"

namespace zeplara {

float horizontalFraction(TextAlignment alignment) {
    // LowerCenter is 7: 7 % 3 = 1 gives 0.5.
    return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f;
}

float verticalFraction(TextAlignment alignment) {
    // For 7, 7 / 3 = 2 gives 1.
    return static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f;
}

const std::vector<std::pair<std::string, int>>& textAlignmentNames() {
    static const std::vector<std::pair<std::string, int>> names = {
        {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},  {"MiddleLeft", 3}, {"MiddleCenter", 4},
        {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8},
    };
    return names;
}

}  // namespace zeplara
