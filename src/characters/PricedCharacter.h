#pragma once

namespace zeplara {

// A character that pays money when it is eliminated (an enemy). What knocks it out from below
// the folder that defines the enemies (a crate) asks it its worth.
class PricedCharacter {
public:
    virtual ~PricedCharacter() = default;
    virtual int moneyValue() const = 0;
};

}  // namespace zeplara
