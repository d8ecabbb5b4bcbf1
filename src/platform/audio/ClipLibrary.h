#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/PcmClip.h"

namespace zeplara {

class Registry;

// Finds clip definitions by name in a list of folders and synthesises each one once, on first use.
class ClipLibrary final {
public:
    // Looks `name` up as <folder>/<name>.json in each of `folders`, in order.
    explicit ClipLibrary(std::vector<std::string> folders);

    // The game's clip folders under a content directory: its sounds, then its music.
    static std::vector<std::string> contentFolders(const std::string& contentDir);
    // The asset kind "clip", checked against the content folders' clips.
    static void registerAssetKind(Registry& registry);

    // The cached clip called `name`, made now if it is new; nullptr if the name is unknown, not a
    // plain name, or its definition is bad (logged once, and not retried).
    std::shared_ptr<const PcmClip> get(const std::string& name);

    // True if a definition for `name` exists; synthesises nothing.
    bool has(const std::string& name) const;

    // Every clip name that has a definition, sorted.
    std::vector<std::string> names() const;

    // Parses and synthesises `name` afresh, bypassing the cache; throws SoundDefinitionError.
    PcmClip make(const std::string& name) const;

    // Writes every clip as <folder>/<name>.wav, creating the folder; returns how many were written.
    int renderAllToFolder(const std::string& folder);

private:
    std::string definitionPath(const std::string& name) const;

    std::vector<std::string> folders_;
    // A null entry remembers a clip that failed, so a bad file is reported once, not on every play.
    std::unordered_map<std::string, std::shared_ptr<const PcmClip>> cache_;
};

}  // namespace zeplara
