/*
 * Asks fontconfig for the files of the regular and bold faces, each through one match() call on
 * the same configuration. An empty path means no file was found.
 */
#include "platform/render/FontLibrary.h"

#include <fontconfig/fontconfig.h>

namespace zeplara {
namespace {

std::string match(FcConfig* config, const char* name) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    // FcFontMatch expects both substitutions to have been applied to the pattern first. It returns
    // the closest font, so the file may belong to another family.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (found && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path) {
        // The path belongs to the found pattern, so it is copied before that pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
    }
    if (found) FcPatternDestroy(found);
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

// A configuration of our own, dropped after the look-up: nothing of fontconfig stays behind.
FontLibrary::Faces FontLibrary::lookUpFaces() {
    Faces files;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return files;
    files.regular = match(config, "DejaVu Sans");
    files.bold = match(config, "DejaVu Sans:bold");
    FcConfigDestroy(config);
    return files;
}

}  // namespace zeplara
