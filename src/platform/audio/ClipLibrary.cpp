/*
 * Turns clip names into synthesised sound. A name is checked for plain characters, looked up as a
 * JSON file in the folders, parsed and synthesised, and the result is cached by get. has and names
 * look only at the files, so they can accept a clip whose definition later fails to parse.
 */
#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/audio/SoundDefinition.h"
#include "platform/audio/Synthesizer.h"
#include "platform/audio/WavFile.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/core/Registry.h"

namespace zeplara {

namespace {

// Clip names come from scene files: only plain names, never paths.
bool isPlainName(const std::string& name) {
    // Without dots or slashes a name cannot leave the folder it is joined to.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

}  // namespace

// A component field naming a clip must name one the game's clip folders hold: a typo fails the
// load, not the first time the sound would play.
void ClipLibrary::registerAssetKind(Registry& registry) {
    registry.registerAssetKind("clip", [](const std::string& contentDir, const std::string& name) {
        // A temporary library is enough here, since has only looks for the file and synthesises
        // nothing.
        return ClipLibrary(ClipLibrary::contentFolders(contentDir)).has(name);
    });
}

ClipLibrary::ClipLibrary(std::vector<std::string> folders) : folders_(std::move(folders)) {}

std::vector<std::string> ClipLibrary::contentFolders(const std::string& contentDir) {
    return {contentDir + "/sounds", contentDir + "/music"};
}

std::string ClipLibrary::definitionPath(const std::string& name) const {
    if (!isPlainName(name)) {
        return {};
    }
    // The first folder holding the file wins, so with the content folders a sound hides a music
    // clip of the same name.
    for (const std::string& folder : folders_) {
        std::string path = folder + "/" + name + ".json";
        std::error_code error;
        // The error_code form does not throw, so a missing folder just counts as not holding the
        // clip.
        if (std::filesystem::is_regular_file(path, error)) {
            return path;
        }
    }
    return {};
}

std::shared_ptr<const PcmClip> ClipLibrary::get(const std::string& name) {
    const auto cached = cache_.find(name);
    // A hit may be a null entry for a clip that failed before, so callers have to check the
    // result. A file repaired later is not picked up by this library.
    if (cached != cache_.end()) {
        return cached->second;
    }
    std::shared_ptr<const PcmClip> clip;
    try {
        clip = std::make_shared<const PcmClip>(make(name));
    } catch (const SoundDefinitionError& error) {
        Log::error(std::string("audio: ") + error.what());
    }
    // Stores failures too; an exception of another type leaves before this line and caches
    // nothing.
    cache_.emplace(name, clip);
    return clip;
}

bool ClipLibrary::has(const std::string& name) const {
    return !definitionPath(name).empty();
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> found;
    for (const std::string& folder : folders_) {
        std::error_code error;
        // A folder that cannot be opened yields an empty range, so the other folders are still
        // listed.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string stem = entry.path().stem().string();
            // A name present in two folders is listed once, matching the single file that
            // definitionPath would pick.
            if (entry.path().extension() == ".json" && isPlainName(stem) &&
                std::find(found.begin(), found.end(), stem) == found.end()) {
                found.push_back(stem);
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

PcmClip ClipLibrary::make(const std::string& name) const {
    if (!isPlainName(name)) {
        throw SoundDefinitionError("\"" + printableText(name, 60) + "\" is not a clip name (letters, digits, '_' and '-' only)");
    }
    const std::string path = definitionPath(name);
    if (path.empty()) {
        throw SoundDefinitionError("no definition for clip \"" + name + "\" in the sound or music folders");
    }
    return synthesize(loadSoundDefinition(path, name));
}

int ClipLibrary::renderAllToFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::error("audio: cannot create " + folder + ": " + error.message());
        return 0;
    }
    int written = 0;
    for (const std::string& name : names()) {
        // Goes through the cache, so every rendered clip stays in memory afterwards, and a failed
        // one is skipped and not counted.
        const std::shared_ptr<const PcmClip> clip = get(name);
        if (clip && writeWavFile(*clip, folder + "/" + name + ".wav")) {
            ++written;
        }
    }
    return written;
}

}  // namespace zeplara
