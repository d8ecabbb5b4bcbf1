#pragma once

#include <memory>
#include <string>

namespace zeplara {
class Engine;
}

namespace zeplara::bench {

// An engine on the shipped content with `scene` loaded, on the normal difficulty, unattended.
std::unique_ptr<Engine> levelEngine(const std::string& scene);

// The engine's step against a bare Box2D world copied from its world once warmed up, given the
// per-step inputs the game gives its bodies: median over median, after printing both as `name`.
double compareSteps(const char* name, Engine& engine);

}  // namespace zeplara::bench
