#include <gtest/gtest.h>

#include "app/RegisterGame.h"
#include "platform/core/Registry.h"

// The game's test programs know every component, operation and asset kind the game does, through
// the same call, before any test loads content.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zeplara::registerGame(zeplara::Registry::instance());
    return RUN_ALL_TESTS();
}
