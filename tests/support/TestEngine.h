#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace zeplara::testing {

// An engine on a content folder (the shipped one unless named) with its content loaded; a failed
// load leaves lastError() to say why.
inline std::unique_ptr<Engine> engineOn(const std::string& contentDir = ZEPLARA_CONTENT_DIR) {
    auto made = std::make_unique<Engine>(contentDir);
    made->loadContent();
    return made;
}

// Lets go of a test's engine.
inline void closeEngine(std::unique_ptr<Engine>& engine) { engine.reset(); }

}  // namespace zeplara::testing
