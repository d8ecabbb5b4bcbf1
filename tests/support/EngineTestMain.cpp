#include <gtest/gtest.h>

#include "platform/core/RegisterCore.h"
#include "platform/core/Registry.h"

// The engine's tests know the engine's own components alone; each test adds the few it makes up.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zeplara::registerCore(zeplara::Registry::instance());
    return RUN_ALL_TESTS();
}
