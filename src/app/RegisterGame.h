#pragma once

namespace zeplara {

class Registry;

// Makes the app's own components known to content files.
void registerApp(Registry& registry);

// Every folder's components, bindable operations and asset kinds, lowest layer first: what a
// program calls once before it loads the game's content.
void registerGame(Registry& registry);

}  // namespace zeplara
