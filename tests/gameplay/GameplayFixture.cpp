/*
 * Builds the world that the gameplay tests play in: an engine with recorded audio, a list of named
 * sounds, a level controller and an arena of four blocks. Characters are then made from templates
 * and wired to that sound list and level, so SetUp has to run before any of the spawning helpers.
 * Tests move time on through steps or frame, which share one count of the steps run.
 */
#include "GameplayFixture.h"

#include "app/ClassWideState.h"
#include "actors/BalloonGeneratorController.h"
#include "platform/base/Log.h"
#include "support/RecordedAudio.h"
#include "support/TestEngine.h"

namespace zeplara::testing {

void GameplayFixture::SetUp() {
    Log::setThreshold(LogLevel::Error);
    // Done at both ends of a test, so that neither earlier tests nor this one's unlocked upgrades
    // leak into another. It comes before the difficulty and volume, which a later reset could
    // undo.
    resetClassWideState();
    GameStatus::setGameDifficulty(1);
    GameStatus::setGameVolume(1.0f);
    engine = engineOn();
    // A fatal failure here makes GoogleTest skip the test's body, so no test runs on an engine
    // that reported an error.
    ASSERT_EQ(engine->lastError(), "");
    audio = recordedAudioOn(*engine);

    GameObject& listObject = engine->createObject("Sounds");
    auto& list = listObject.addComponent<SoundsList>();
    // Each clip is named exactly like its field, spelling included, and played() counts by these
    // names.
    list.ballonExplosion.name = "ballonExplosion";
    list.balloonColision.name = "balloonColision";
    list.characterColision.name = "characterColision";
    list.propeller.name = "propeller";
    list.jump.name = "jump";
    list.startGame.name = "startGame";
    list.enemyDeath.name = "enemyDeath";
    list.gameOver.name = "gameOver";
    list.playerRun.name = "playerRun";
    sounds = &listObject;

    GameObject& controller = engine->createObject("LevelController");
    // Kept inactive until both components are on it, so neither is active before the other exists.
    controller.setActive(false);
    controller.addComponent<GameController>();
    controller.addComponent<CanvasController>();
    controller.setActive(true);
    level = &controller;

    // Each centre lies half a thickness outside the arena, which puts the inner faces exactly at
    // FLOOR_TOP, WALL_INNER and CEILING. Floor and ceiling extend 0.5 past the inner walls on each
    // side, the walls' own thickness, so the corners are closed.
    addBlock("Floor", Tag::Ground, "Ground", {0.0f, FLOOR_TOP - 0.5f}, {2 * WALL_INNER + 1.0f, 1.0f});
    addBlock("WallLeft", Tag::Barrier, "Default", {-WALL_INNER - 0.25f, 0.0f}, {0.5f, 6.0f});
    addBlock("WallRight", Tag::Barrier, "Default", {WALL_INNER + 0.25f, 0.0f}, {0.5f, 6.0f});
    addBlock("Ceiling", Tag::Barrier, "Default", {0.0f, CEILING + 0.25f}, {2 * WALL_INNER + 1.0f, 0.5f});
}

void GameplayFixture::TearDown() {
    closeEngine(engine);
    audio.reset();
    resetClassWideState();
}

void GameplayFixture::ownUpgrades(const std::vector<int>& upgrades) {
    // Locks everything first, so the pilot owns exactly the listed upgrades and a second call
    // replaces the first.
    for (int i = 0; i < Globals::numberOfUpgrades; ++i) GameStatus::setUnlockedUpgrade(i, false);
    for (int upgrade : upgrades) GameStatus::setUnlockedUpgrade(upgrade, true);
}

GameObject& GameplayFixture::addBlock(const std::string& name, const std::string& tag, const std::string& layer,
                                      Vec2 centre, Vec2 size) {
    GameObject& block = engine->createObject(name);
    block.setTag(tag);
    block.setLayer(engine->layerIndex(layer));
    block.setLocalPosition({centre.x, centre.y, 0.0f});
    block.addComponent<BoxCollider>().setSize(size);
    return block;
}

GameObject& GameplayFixture::addSoundingHolder() {
    GameObject& holder = engine->createObject("Holder");
    holder.setActive(false);
    holder.addComponent<AudioController>().SoundsList = sounds->handle();
    holder.setActive(true);
    // Lets the holder run for twelve steps and then forgets what was played, so that a test counts
    // only the sounds it causes itself.
    steps(12);
    recorded().clearPlays();
    return holder;
}

void GameplayFixture::wire(GameObject& object) {
    // Sounds are looked for in the children too, the player and enemy controllers only on the
    // object itself. Whatever a template lacks is skipped, so any template can be passed.
    for (auto* sound : object.getComponentsInChildren<AudioController>()) sound->SoundsList = sounds->handle();
    if (auto* player = object.getComponent<PlayerController>()) player->gameController = level->handle();
    if (auto* enemy = object.getComponent<EnemyController>()) enemy->gameController = level->handle();
}

GameObject& GameplayFixture::spawn(const std::string& templateName, Vec3 at) {
    GameObject* made = engine->instantiate(engine->findTemplate(templateName), at);
    EXPECT_NE(made, nullptr) << templateName;
    wire(*made);
    return *made;
}

GameObject& GameplayFixture::place(const std::string& templateName, Vec3 at, GameObject& parent) {
    GameObject& made = spawn(templateName, at);
    made.setParent(&parent);
    return made;
}

GameObject& GameplayFixture::toucher(const std::string& tag, const std::string& layer, Vec3 at) {
    GameObject& body = engine->createObject("Toucher " + tag);
    body.setTag(tag);
    body.setLayer(engine->layerIndex(layer));
    body.setLocalPosition(at);
    // Without gravity it does not fall away from the place it was put.
    body.addComponent<Body>().setGravityScale(0.0f);
    body.addComponent<CircleCollider>().setRadius(0.05f);
    return body;
}

PlayerController& GameplayFixture::spawnPlayer(Vec3 at, bool inTheAir) {
    auto& player = *spawn("Player", at).getComponent<PlayerController>();
    // Sets the starting state by hand, before any step has had a chance to find a contact.
    player.isOnTheGround = !inTheAir;
    return player;
}

EnemyController& GameplayFixture::spawnEnemy(const std::string& templateName, Vec3 at, bool inTheAir) {
    auto& enemy = *spawn(templateName, at).getComponent<EnemyController>();
    enemy.isOnTheGround = !inTheAir;
    return enemy;
}

Contact GameplayFixture::touching(GameObject& other, Vec2 relativeVelocity, Collider* own) {
    // Climbs from the touched object to the nearest one with a Body, itself included. If there is
    // none, it ends at the topmost parent.
    GameObject* body = &other;
    while (!body->getComponent<Body>() && body->parent()) body = body->parent();
    Contact contact;
    contact.other = other.handle();
    contact.otherBody = body->handle();
    contact.relativeVelocity = relativeVelocity;
    if (own) contact.ownCollider = own->handle<Collider>();
    return contact;
}

void GameplayFixture::steps(int count) {
    for (int i = 0; i < count; ++i) {
        engine->runStep();
        ++stepsRun_;
    }
}

void GameplayFixture::frame() {
    // Given exactly one step's time, which is why it counts as a single step.
    engine->runOneFrame(Time::STEP_SECONDS);
    ++stepsRun_;
}

int GameplayFixture::played(const std::string& clip) const {
    return static_cast<int>(recorded().playCount(clip));
}

}  // namespace zeplara::testing
