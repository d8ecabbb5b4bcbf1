#pragma once

namespace zeplara {

// Puts every value the game keeps class-wide, beyond one scene's objects, back to what a new
// process starts with: the game state, the pilot's tuning, the balloons' combo, the height the
// sounds fade by, the tutorial's demonstration flag and the lives' player copy. Tests call it
// between runs, so no run sees what an earlier one left behind.
void resetClassWideState();

}  // namespace zeplara
