/*
 * Stores the shared tag strings, the level tables and the recoil value that changes during play.
 * The strings are built at program start, so a static object's initializer in another source file
 * cannot count on them being ready.
 */
#include "state/Globals.h"

namespace zeplara {

const std::string Tag::PlayerBalloon = "PlayerBalloon";
const std::string Tag::EnemyBalloon = "EnemyBalloon";
const std::string Tag::Balloon = "Balloon";
const std::string Tag::Gem = "Gem";
const std::string Tag::Enemy = "Enemy";
const std::string Tag::Ground = "Ground";
const std::string Tag::Crate = "Crate";
const std::string Tag::Player = "Player";
const std::string Tag::Barrier = "Barrier";
const std::string Tag::Untagged = "Untagged";
const std::string Tag::Chestnut = "Chestnut";
const std::string Tag::Rocket = "Rocket";
const std::string Tag::Bubble = "Bubble";
const std::string Tag::WaterLine = "WaterLine";
const std::string Tag::Spikes = "Spikes";

const std::string LevelType::combat = "Combat";
const std::string LevelType::bonus = "Bonus";
const std::string LevelType::trip = "Trip";
const std::string LevelType::boss = "Boss";
const std::string LevelType::logic = "Logic";
const std::string LevelType::trick = "Trick";

// Spells out three Tag values as literals, so a change to one of those tags must be repeated here.
const std::array<std::string, 3> Globals::balloonTags = {"Balloon", "EnemyBalloon", "PlayerBalloon"};
// Starts at 400, so it holds a usable value before a player has set it.
int Globals::playerExplosionRecoil = PLAYER_EXPLOSION_RECOIL_BASE;
// Lines up with levelsTypes below: entry 2 pairs the cost 300 with Trick.
const std::array<int, 15> Globals::levelsBuyingCost = {0,    200,  300,  400,  1000, 1200, 1500, 1700,
                                                       1900, 2000, 2200, 2500, 2700, 2900, 3000};
const std::array<std::string, 15> Globals::levelsTypes = {
    "Combat", "Combat", "Trick", "Combat", "Trick",  "Combat", "Combat", "Trip",
    "Combat", "Combat", "Trip",  "Combat", "Bonus",  "Combat", "Combat"};

}  // namespace zeplara
