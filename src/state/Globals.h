#pragma once

#include <array>
#include <string>

namespace zeplara {

// Counts, the level tables and two gameplay constants shared by the whole game.
class Globals final {
public:
    static const std::array<std::string, 3> balloonTags;
    static constexpr int numberOfLevels = 16;  // 15 levels and the tutorial
    static constexpr int numberOfUpgrades = 10;
    static constexpr int numberOfHints = 19;
    // Not constant: the player sets it at each start, lower with the less-recoil upgrade.
    static int playerExplosionRecoil;
    static constexpr int PLAYER_EXPLOSION_RECOIL_BASE = 400;
    static constexpr int maxBonusStars = 3;
    static const std::array<int, 15> levelsBuyingCost;
    static const std::array<std::string, 15> levelsTypes;
    // The time scales the settings' "slow", "normal" and "fast" stand for, in that order; a
    // stored game speed is always one of them.
    static constexpr std::array<float, 3> gameSpeedTable{0.75f, 1.0f, 1.25f};
    static constexpr float normalGameSpeed = gameSpeedTable[1];
};

// Money paid once per event.
class Value final {
public:
    static constexpr int EnemyEasy = 100;
    static constexpr int EnemyMedium = 300;
    static constexpr int EnemyHard = 500;
    static constexpr int BonusStar = 200;
    static constexpr int Gem = 100;
    static constexpr int Bubble = 50;
    static constexpr int Balloon = 5;
    static constexpr int EnemyBalloon = 50;
    static constexpr int Carrot = 5;
    static constexpr int Cherry = 20;
};

// The tag strings by which colliding objects are told apart.
class Tag final {
public:
    static const std::string PlayerBalloon;
    static const std::string EnemyBalloon;
    static const std::string Balloon;
    static const std::string Gem;
    static const std::string Enemy;
    static const std::string Ground;
    static const std::string Crate;
    static const std::string Player;
    static const std::string Barrier;
    static const std::string Untagged;
    static const std::string Chestnut;
    static const std::string Rocket;
    static const std::string Bubble;
    static const std::string WaterLine;
    static const std::string Spikes;
};

class LevelType final {
public:
    static const std::string combat;
    static const std::string bonus;
    static const std::string trip;
    static const std::string boss;
    static const std::string logic;
    static const std::string trick;
};

// One playable level as the level-select screen shows it.
struct Level {
    int number;
    int cost;
    bool isUnlocked;
    Level(int numberValue, int costValue, bool isUnlockedValue)
        : number(numberValue), cost(costValue), isUnlocked(isUnlockedValue) {}
};

}  // namespace zeplara
