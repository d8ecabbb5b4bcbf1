#pragma once

namespace zeplara {

// An enemy as the projectiles see it: the money it pays when it is eliminated.
class EnemyWorth {
public:
    virtual ~EnemyWorth() = default;
    virtual int worth() const = 0;
};

}  // namespace zeplara
