#pragma once

#include <string>

#include "platform/core/Fields.h"

namespace zeplara {

class Engine;

// The line that tells the player, over any screen, that progress cannot be saved now and why in
// a word, while the save store says so. Its own root with its own canvas, drawn over the scene's;
// made the first time it is needed in a scene, so a scene whose saves are fine never holds it.
class SaveTroubleNote final {
public:
    static constexpr const char* OBJECT_NAME = "SaveTroubleNote";

    // What the note says for a store's trouble word.
    static std::string textFor(const std::string& trouble);
    // Shows the note in the running scene with the store's word, or hides it when saves reach
    // the file; `note` is the scene's note once made (kept by the caller between frames).
    static void keepUp(Engine& engine, ObjectRef& note);
};

}  // namespace zeplara
