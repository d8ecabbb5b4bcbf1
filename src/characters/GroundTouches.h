#pragma once

#include <vector>

#include "platform/core/Handle.h"

namespace zeplara {

class GameObject;

// The ground a flying character touches. Only the top of ground is stood on: a side or an
// underside touched is remembered, so that the character slides along it, and counts as ground
// once the character has slid up onto its top (the touch goes on, so no new contact says so).
class GroundTouches final {
public:
    // A contact with ground began: true when the character rests on its top.
    bool begin(const GameObject& character, GameObject& ground);
    // A contact with ground ended: true when it was ground stood on, false for a side.
    bool end(const GameObject& ground);
    // True once when the character has come to rest on the top of a side it touches.
    bool landed(const GameObject& character);

private:
    std::vector<Handle<GameObject>> sides_;
};

}  // namespace zeplara
