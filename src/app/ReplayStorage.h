#pragma once

namespace zeplara {

// A kept replay was written into the data folder: where the folder is a copy of the browser's
// storage it is written back, as a save is; elsewhere the file is already where it stays.
void keptReplayWritten();

}  // namespace zeplara
